// The fish: blue, facing right, tail sweeping, a bubble rising. 45 x 35 shows (the top row
// repeats at the bottom, so it stays empty).
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct FishInk {
    std::uint8_t line, blue, deep, pale, white, black, bubble;
};

FishInk AddFishInk(PaletteBuilder& k) {
    return {.line = k.Add(0x10, 0x20, 0x50),
            .blue = k.Add(0x2a, 0x6c, 0xe8),
            .deep = k.Add(0x1a, 0x40, 0xa8),
            .pale = k.Add(0x9c, 0xd0, 0xff),
            .white = k.Add(0xff, 0xff, 0xff),
            .black = k.Add(0x08, 0x08, 0x10),
            .bubble = k.Add(0xc8, 0xec, 0xff)};
}

// Tail, fins, body and scales; t is the time in the cycle.
void DrawFishBody(Canvas& c, const FishInk& ink, double t) {
    // Tail, swinging up and down around the body's end.
    const double ty = 4.5 * Wave(2 * t);
    c.Polygon({{13, 17}, {2.5, 6.5 + ty}, {5.5, 17 + ty * 0.5}, {2.5, 27.5 + ty}}, ink.deep);
    c.Line({10, 17}, {4, 10 + ty}, 1.0, ink.blue);
    c.Line({10, 17}, {4, 24 + ty}, 1.0, ink.blue);
    // Fins.
    c.Polygon({{16, 9}, {22, 2.5}, {30, 4}, {31, 9}}, ink.deep);
    c.Polygon({{20, 25}, {25, 31}, {28, 24}}, ink.deep);
    // Body.
    c.Ellipse({25, 17}, 15.5, 10, ink.blue);
    c.Ellipse({27, 21.5}, 11, 4.5, ink.pale);
    // Scales: a few darker arcs.
    for (int s = 0; s < 3; ++s) {
        c.Line({15.0 + 5 * s, 13}, {17.0 + 5 * s, 15}, 1.0, ink.deep);
        c.Line({17.5 + 5 * s, 17}, {19.5 + 5 * s, 19}, 1.0, ink.deep);
    }
}

// Flapping fin, eye, mouth and the bubble that rises from it once a cycle.
void DrawFishFace(Canvas& c, const FishInk& ink, double t) {
    const double fl = 1.5 * Wave(2 * t + 0.25);
    c.Polygon({{28, 18}, {22, 20 + fl}, {23, 23 + fl}}, ink.deep);
    c.Circle({34, 13.5}, 3.6, ink.white);
    c.Circle({35, 13.5}, 1.8, ink.black);
    c.Set(34, 12, ink.white);
    c.Line({38.5, 20}, {40.5, 19.3}, 1.0, ink.line);
    const double by = 20 - 18 * t;
    const double br = 1.4 + 1.2 * t;
    if (t > 0.05) {
        c.Circle({41 + 0.8 * Wave(3 * t), by}, br, ink.bubble);
    }
}

} // namespace

GifPicture FishRight() {
    PaletteBuilder k;
    const FishInk ink = AddFishInk(k);
    std::vector<Canvas> frames;
    for (int f = 0; f < 16; ++f) {
        const double t = f / 16.0;
        Canvas c(46, 34);
        DrawFishBody(c, ink, t);
        DrawFishFace(c, ink, t);
        c.Outline(ink.line);
        // The top row stays empty: the 35-pixel box repeats it under the fish.
        c.FillRect(0, 0, 46, 1, 0);
        frames.push_back(std::move(c));
    }
    return Animation(46, 34, k, 0, frames, {8});
}

} // namespace art
