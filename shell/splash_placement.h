// SPDX-License-Identifier: MIT

#pragma once

// Where the splash picture goes in its main window. Display-free.

namespace marrowbay {

// An area in a window's own coordinates, right and bottom exclusive.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The top-left corner of a picture of the given size centred on the area, halves taken rounding
// toward zero. Then, per axis, a left (top) edge outside the area is moved onto it, or else a
// right (bottom) edge outside it is moved back onto it; so a picture larger than the area starts
// at its top-left corner.
PixelPoint CentredOrigin(int width, int height, const WindowRect& area);

} // namespace marrowbay
