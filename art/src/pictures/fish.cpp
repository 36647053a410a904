// SPDX-License-Identifier: MIT
// The fish: blue, facing right, tail sweeping, a bubble rising. 45 x 35 shows (the top row
// repeats at the bottom, so it stays empty).
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Blue, Deep, Pale, White, Black, Bubble };
constexpr std::uint32_t kColours[] = {0x102050, 0x2a6ce8, 0x1a40a8, 0x9cd0ff,
                                      0xffffff, 0x080810, 0xc8ecff};

// Tail, fins, body and scales; t is the time in the cycle.
void DrawFishBody(Canvas& c, double t) {
    // Tail, swinging up and down around the body's end.
    const double ty = 4.5 * Wave(2 * t);
    c.Polygon({{13, 17}, {2.5, 6.5 + ty}, {5.5, 17 + ty * 0.5}, {2.5, 27.5 + ty}}, Deep);
    c.Line({10, 17}, {4, 10 + ty}, 1.0, Blue);
    c.Line({10, 17}, {4, 24 + ty}, 1.0, Blue);
    // Fins.
    c.Polygon({{16, 9}, {22, 2.5}, {30, 4}, {31, 9}}, Deep);
    c.Polygon({{20, 25}, {25, 31}, {28, 24}}, Deep);
    // Body.
    c.Ellipse({25, 17}, 15.5, 10, Blue);
    c.Ellipse({27, 21.5}, 11, 4.5, Pale);
    // Scales: a few darker arcs.
    for (int s = 0; s < 3; ++s) {
        c.Line({15.0 + 5 * s, 13}, {17.0 + 5 * s, 15}, 1.0, Deep);
        c.Line({17.5 + 5 * s, 17}, {19.5 + 5 * s, 19}, 1.0, Deep);
    }
}

// Flapping fin, eye, mouth and the bubble that rises from it once a cycle.
void DrawFishFace(Canvas& c, double t) {
    const double fl = 1.5 * Wave(2 * t + 0.25);
    c.Polygon({{28, 18}, {22, 20 + fl}, {23, 23 + fl}}, Deep);
    c.Circle({34, 13.5}, 3.6, White);
    c.Circle({35, 13.5}, 1.8, Black);
    c.Set(34, 12, White);
    c.Line({38.5, 20}, {40.5, 19.3}, 1.0, Contour);
    const double by = 20 - 18 * t;
    const double br = 1.4 + 1.2 * t;
    if (t > 0.05) {
        c.Circle({41 + 0.8 * Wave(3 * t), by}, br, Bubble);
    }
}

Canvas FishFrame(int f) {
    const double t = f / 16.0;
    Canvas c(46, 34);
    DrawFishBody(c, t);
    DrawFishFace(c, t);
    c.Outline(Contour);
    // The top row stays empty: the 35-pixel box repeats it under the fish.
    c.FillRect(0, 0, 46, 1, 0);
    return c;
}

} // namespace

GifPicture FishRight() {
    return Animation(46, 34, FigurePalette(kColours), 0, DrawFrames(16, FishFrame), {8});
}

} // namespace art
