// SPDX-License-Identifier: MIT

#pragma once

// ASCII letters compared without regard to case, every other byte as itself: how names that the
// system treats as case-blind (switches, settings names, stored keys, the res scheme, font
// families) are compared, whatever the locale. Display-free.

#include <algorithm>
#include <string_view>

namespace marrowbay {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace marrowbay
