// SPDX-License-Identifier: MIT
// The red berries: a pair of cherries on one stalk, swinging from the top.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Red, Shade, Shine, Stalk, Leaf, Vein };
constexpr std::uint32_t kColours[] = {0x500810, 0xe01828, 0xa0081c, 0xffc8c8,
                                      0x4c8c20, 0x58c030, 0x388020};

// The berries turned by `angle` degrees about the top of the stalk.
Canvas BerryFrame(double angle) {
    Canvas c(73, 48);
    const auto at = [&](double x, double y) { return Rotate({x, y}, {36, 3}, angle); };
    c.Polyline({at(36, 3), at(33, 12), at(29, 22), at(27, 29)}, 1.8, Stalk);
    c.Polyline({at(36, 3), at(40, 12), at(44, 22), at(46, 30)}, 1.8, Stalk);
    c.Ellipse(at(43, 5), 7, 3, Leaf, angle - 18);
    c.Line(at(37, 4), at(49, 3), 1.0, Vein);
    for (const Pt centre : {Pt{27, 36}, Pt{46, 37}}) {
        const Pt m = at(centre.x, centre.y);
        c.Circle(m, 8.5, Red);
        c.Ellipse({m.x + 2.5, m.y + 2.5}, 5.5, 4.5, Shade, 40);
        c.Circle(m, 6.5, Red);
        c.Ellipse({m.x - 3.2, m.y - 3.2}, 1.8, 1.2, Shine, -40);
    }
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture Berry() {
    // Swing angles: a pause at rest and at either end of the swing (the long frames).
    constexpr double kAngles[10] = {0, 10, 18, 22, 12, 0, -12, -22, -18, -10};
    const std::vector<int> delays = {40, 20, 20, 40, 20, 40, 20, 40, 20, 20};
    const auto frame = [&](int f) { return BerryFrame(kAngles[f]); };
    return Animation(73, 48, FigurePalette(kColours), 0, DrawFrames(10, frame), delays);
}

} // namespace art
