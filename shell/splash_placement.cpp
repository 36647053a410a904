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

ScreenPoint CentredWindowOrigin(int width, int height, const ScreenRect& workArea,
                                const std::optional<ScreenRect>& shownOwner) {
    const ScreenRect& centre = shownOwner ? *shownOwner : workArea;
    // Integer division truncates toward zero, also for negative coordinates of a screen placed
    // left of or above the primary one.
    const int x = (centre.left + centre.right) / 2 - width / 2;
    const int y = (centre.top + centre.bottom) / 2 - height / 2;
    return {KeepInside(x, width, workArea.left, workArea.right),
            KeepInside(y, height, workArea.top, workArea.bottom)};
}

} // namespace marrowbay
