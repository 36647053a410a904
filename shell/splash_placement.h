#pragma once

// Where the splash window goes on the screen. Display-free.

#include <optional>

namespace marrowbay {

// Screen coordinates, right and bottom exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The top-left corner of a window of the given size: centred on its owner's frame when the owner
// is shown (visible and not minimized), otherwise in the work area; halves are taken rounding
// toward zero. Then, per axis, a left (top) edge outside the work area is moved onto it, or else
// a right (bottom) edge outside it is moved back onto it; so a window larger than the work area
// starts at its top-left corner.
ScreenPoint CentredWindowOrigin(int width, int height, const ScreenRect& workArea,
                                const std::optional<ScreenRect>& shownOwner);

} // namespace marrowbay
