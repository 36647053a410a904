// The dog: a grey terrier with a red collar, trotting to the right. 35 x 35 shows on Level I.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct DogInk {
    std::uint8_t line, grey, dark, light, red, gold, black, white;
};

DogInk AddDogInk(PaletteBuilder& k) {
    return {.line = k.Add(0x2a, 0x2a, 0x33),
            .grey = k.Add(0x9c, 0x9e, 0xa6),
            .dark = k.Add(0x6b, 0x6d, 0x78),
            .light = k.Add(0xd6, 0xd8, 0xdc),
            .red = k.Add(0xe0, 0x1c, 0x24),
            .gold = k.Add(0xff, 0xd0, 0x30),
            .black = k.Add(0x10, 0x10, 0x14),
            .white = k.Add(0xff, 0xff, 0xff)};
}

// One pose of the trot: t is the time in the cycle, bob lifts the body, swing moves the legs.
struct DogPose {
    double t, bob, swing;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

void DrawDogBody(Canvas& c, const DogInk& ink, const DogPose& pose) {
    const double swing = pose.swing;
    // Far legs first, a shade darker.
    c.Line(pose.At(10, 22), {10 - swing, 32}, 3.2, ink.dark);
    c.Line(pose.At(23, 22), {23 + swing, 32}, 3.2, ink.dark);
    // Tail held high, wagging.
    const double wag = 2.2 * Wave(2 * pose.t);
    c.Line(pose.At(7, 17), pose.At(3 + wag, 7), 3.0, ink.grey);
    c.Line(pose.At(3 + wag, 7), pose.At(3.5 + wag, 5), 2.2, ink.dark);
    // Body and neck.
    c.Ellipse(pose.At(15, 19), 10, 6, ink.grey);
    c.Ellipse(pose.At(16, 22), 7, 2.6, ink.light);
    c.Polygon({pose.At(18, 15), pose.At(24, 8), pose.At(29, 13), pose.At(25, 22)}, ink.grey);
    // Near legs.
    c.Line(pose.At(12, 23), {12 + swing, 32}, 3.6, ink.grey);
    c.Line(pose.At(24, 23), {24 - swing, 32}, 3.6, ink.grey);
    c.Ellipse({13.5 + swing, 32.5}, 2.2, 1.3, ink.grey);
    c.Ellipse({25.5 - swing, 32.5}, 2.2, 1.3, ink.grey);
}

void DrawDogHead(Canvas& c, const DogInk& ink, const DogPose& pose) {
    const double bob = pose.bob;
    // A boxy terrier snout with a beard.
    c.Ellipse(pose.At(26, 10), 5.2, 4.8, ink.grey);
    c.Polygon(
        {pose.At(27, 7), pose.At(32, 7.5), pose.At(33.6, 10), pose.At(33.6, 13.5), pose.At(27, 14)},
        ink.grey);
    c.Polygon({pose.At(27.5, 12.5), pose.At(33.4, 12.5), pose.At(32, 16.5), pose.At(28, 16.5)},
              ink.light);
    c.Polygon({pose.At(21.5, 7.5), pose.At(23, 1.2), pose.At(27.5, 2.5), pose.At(27, 5.5)},
              ink.dark);
    c.Ellipse(pose.At(32.8, 8.8), 1.3, 1.2, ink.black);
    c.FillRect(29, static_cast<int>(7 + bob), 1, 2, ink.black);
    c.FillRect(28, static_cast<int>(6 + bob), 3, 1, ink.light);
    c.Set(32, static_cast<int>(8 + bob), ink.white);
    // The red collar with its tag.
    c.Line(pose.At(21.2, 12.6), pose.At(24.2, 18.6), 2.6, ink.red);
    c.Ellipse(pose.At(24.5, 20.5), 1.1, 1.1, ink.gold);
}

} // namespace

GifPicture DogRight() {
    PaletteBuilder k;
    const DogInk ink = AddDogInk(k);
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        const double t = f / 6.0;
        const DogPose pose{t, (f % 3 == 1) ? -1.0 : 0.0, 4.5 * Wave(t)};
        Canvas c(36, 36);
        DrawDogBody(c, ink, pose);
        DrawDogHead(c, ink, pose);
        c.Outline(ink.line);
        frames.push_back(std::move(c));
    }
    return Animation(36, 36, k, 1000, frames, {2});
}

} // namespace art
