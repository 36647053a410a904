// SPDX-License-Identifier: MIT
// The dog: a grey terrier with a red collar, trotting to the right. 35 x 35 shows on Level I.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Grey, Dark, Light, Red, Gold, Black, White };
constexpr std::uint32_t kColours[] = {0x2a2a33, 0x9c9ea6, 0x6b6d78, 0xd6d8dc,
                                      0xe01c24, 0xffd030, 0x101014, 0xffffff};

// One pose of the trot: t is the time in the cycle, bob lifts the body, swing moves the legs.
struct DogPose {
    double t, bob, swing;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

void DrawDogBody(Canvas& c, const DogPose& pose) {
    const double swing = pose.swing;
    // Far legs first, a shade darker.
    c.Line(pose.At(10, 22), {10 - swing, 32}, 3.2, Dark);
    c.Line(pose.At(23, 22), {23 + swing, 32}, 3.2, Dark);
    // Tail held high, wagging.
    const double wag = 2.2 * Wave(2 * pose.t);
    c.Line(pose.At(7, 17), pose.At(3 + wag, 7), 3.0, Grey);
    c.Line(pose.At(3 + wag, 7), pose.At(3.5 + wag, 5), 2.2, Dark);
    // Body and neck.
    c.Ellipse(pose.At(15, 19), 10, 6, Grey);
    c.Ellipse(pose.At(16, 22), 7, 2.6, Light);
    c.Polygon({pose.At(18, 15), pose.At(24, 8), pose.At(29, 13), pose.At(25, 22)}, Grey);
    // Near legs.
    c.Line(pose.At(12, 23), {12 + swing, 32}, 3.6, Grey);
    c.Line(pose.At(24, 23), {24 - swing, 32}, 3.6, Grey);
    c.Ellipse({13.5 + swing, 32.5}, 2.2, 1.3, Grey);
    c.Ellipse({25.5 - swing, 32.5}, 2.2, 1.3, Grey);
}

void DrawDogHead(Canvas& c, const DogPose& pose) {
    const double bob = pose.bob;
    // A boxy terrier snout with a beard.
    c.Ellipse(pose.At(26, 10), 5.2, 4.8, Grey);
    c.Polygon(
        {pose.At(27, 7), pose.At(32, 7.5), pose.At(33.6, 10), pose.At(33.6, 13.5), pose.At(27, 14)},
        Grey);
    c.Polygon({pose.At(27.5, 12.5), pose.At(33.4, 12.5), pose.At(32, 16.5), pose.At(28, 16.5)},
              Light);
    c.Polygon({pose.At(21.5, 7.5), pose.At(23, 1.2), pose.At(27.5, 2.5), pose.At(27, 5.5)}, Dark);
    c.Ellipse(pose.At(32.8, 8.8), 1.3, 1.2, Black);
    c.FillRect(29, static_cast<int>(7 + bob), 1, 2, Black);
    c.FillRect(28, static_cast<int>(6 + bob), 3, 1, Light);
    c.Set(32, static_cast<int>(8 + bob), White);
    // The red collar with its tag.
    c.Line(pose.At(21.2, 12.6), pose.At(24.2, 18.6), 2.6, Red);
    c.Ellipse(pose.At(24.5, 20.5), 1.1, 1.1, Gold);
}

Canvas DogFrame(int f) {
    const double t = f / 6.0;
    const DogPose pose{t, (f % 3 == 1) ? -1.0 : 0.0, 4.5 * Wave(t)};
    Canvas c(36, 36);
    DrawDogBody(c, pose);
    DrawDogHead(c, pose);
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture DogRight() {
    return Animation(36, 36, FigurePalette(kColours), 1000, DrawFrames(6, DogFrame), {2});
}

} // namespace art
