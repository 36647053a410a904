// SPDX-License-Identifier: MIT

#include "shell/splash_placement.h"

namespace marrowbay {
namespace {

int KeepInside(int start, int size, int areaStart, int areaEnd) {
    if (start < areaStart) {
        return areaStart;
    }
    if (start + size > areaEnd) {
        return areaEnd - size;
    }
    return start;
}

} // namespace

PixelPoint CentredOrigin(int width, int height, const WindowRect& area) {
    // Integer division truncates toward zero, also for negative coordinates.
    const int x = (area.left + area.right) / 2 - width / 2;
    const int y = (area.top + area.bottom) / 2 - height / 2;
    return {KeepInside(x, width, area.left, area.right),
            KeepInside(y, height, area.top, area.bottom)};
}

} // namespace marrowbay
