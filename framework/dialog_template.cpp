// SPDX-License-Identifier: MIT

#include "framework/dialog_template.h"

#include "framework/ascii_case.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace marrowbay {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Negating as unsigned avoids overflow at the most negative value.
    const std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = denominator < 0
                                      ? 0 - static_cast<std::uint64_t>(std::int64_t{denominator})
                                      : static_cast<std::uint64_t>(denominator);
    // Adding half the divisor rounds to nearest: for 14 * 13 / 8, (182 + 4) / 8 gives 23.
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    return negative ? -static_cast<int>(rounded) : static_cast<int>(rounded);
}

DialogBaseUnits BaseUnitsFromSample(int sampleWidth, int charHeight) {
    // Dividing 52 letters' width by 26 gives twice the average, so adding 1 and halving rounds:
    // 338 gives 13, then 7.
    return {(sampleWidth / 26 + 1) / 2, charHeight};
}

PixelRect MapDialogRect(const DialogRect& rect, const DialogBaseUnits& units) {
    return {MulDiv(rect.x, units.cx, 4), MulDiv(rect.y, units.cy, 8), MulDiv(rect.cx, units.cx, 4),
            MulDiv(rect.cy, units.cy, 8)};
}

int FontPixelSize(int points, int dotsPerInch) {
    return MulDiv(points, dotsPerInch, 72);
}

std::string_view ChooseDialogFace(std::string_view wanted,
                                  std::span<const std::string_view> installedFamilies) {
    const auto sameName = [wanted](std::string_view family) {
        return EqualsIgnoringAsciiCase(wanted, family);
    };
    if (!wanted.empty() && std::ranges::any_of(installedFamilies, sameName)) {
        return wanted;
    }
    return "Sans";
}

} // namespace marrowbay
