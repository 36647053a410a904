// The red berries: a pair of cherries on one stalk, swinging from the top.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct BerryInk {
    std::uint8_t line, red, shade, shine, stalk, leaf, vein;
};

BerryInk AddBerryInk(PaletteBuilder& k) {
    return {.line = k.Add(0x50, 0x08, 0x10),
            .red = k.Add(0xe0, 0x18, 0x28),
            .shade = k.Add(0xa0, 0x08, 0x1c),
            .shine = k.Add(0xff, 0xc8, 0xc8),
            .stalk = k.Add(0x4c, 0x8c, 0x20),
            .leaf = k.Add(0x58, 0xc0, 0x30),
            .vein = k.Add(0x38, 0x80, 0x20)};
}

// The berries turned by `angle` degrees about the top of the stalk.
Canvas BerryFrame(const BerryInk& ink, double angle) {
    Canvas c(73, 48);
    const auto at = [&](double x, double y) { return Rotate({x, y}, {36, 3}, angle); };
    c.Polyline({at(36, 3), at(33, 12), at(29, 22), at(27, 29)}, 1.8, ink.stalk);
    c.Polyline({at(36, 3), at(40, 12), at(44, 22), at(46, 30)}, 1.8, ink.stalk);
    c.Ellipse(at(43, 5), 7, 3, ink.leaf, angle - 18);
    c.Line(at(37, 4), at(49, 3), 1.0, ink.vein);
    for (const Pt centre : {Pt{27, 36}, Pt{46, 37}}) {
        const Pt m = at(centre.x, centre.y);
        c.Circle(m, 8.5, ink.red);
        c.Ellipse({m.x + 2.5, m.y + 2.5}, 5.5, 4.5, ink.shade, 40);
        c.Circle(m, 6.5, ink.red);
        c.Ellipse({m.x - 3.2, m.y - 3.2}, 1.8, 1.2, ink.shine, -40);
    }
    c.Outline(ink.line);
    return c;
}

} // namespace

GifPicture Berry() {
    PaletteBuilder k;
    const BerryInk ink = AddBerryInk(k);
    // Swing angles: a pause at rest and at either end of the swing (the long frames).
    const double angles[10] = {0, 10, 18, 22, 12, 0, -12, -22, -18, -10};
    const std::vector<int> delays = {40, 20, 20, 40, 20, 40, 20, 40, 20, 20};
    std::vector<Canvas> frames;
    for (const double angle : angles) {
        frames.push_back(BerryFrame(ink, angle));
    }
    return Animation(73, 48, k, 0, frames, delays);
}

} // namespace art
