// SPDX-License-Identifier: MIT
// The big dinosaur: a green tyrannosaur walking right, one stride a cycle.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Green, Dark, Belly, Spot, White, Black, Mouth };
constexpr std::uint32_t kColours[] = {0x103810, 0x48b038, 0x2c7c24, 0xcce680,
                                      0x34902c, 0xffffff, 0x080808, 0xb02028};

// One pose of the stride: t is the time in the cycle, bob lifts the body.
struct BigDinoPose {
    double t, bob;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

// A leg from the hip to a foot that pushes back on the ground and lifts to swing ahead.
void DrawBigDinoLeg(Canvas& c, const BigDinoPose& pose, double phase, std::uint8_t col,
                    std::uint8_t thigh) {
    const double a = kTwoPi * (pose.t + phase);
    const Pt hip = pose.At(58, 58);
    const double lift = std::max(0.0, -Sine(a)) * 8;
    const Pt foot{58 + 14 * Cosine(a), 84 - lift};
    const Pt knee{(hip.x + foot.x) / 2 + 7, (hip.y + foot.y) / 2 - 2};
    c.Ellipse({(hip.x + knee.x) / 2, (hip.y + knee.y) / 2}, 10, 7, thigh, -60);
    c.Line(knee, foot, 7, col);
    c.Ellipse({foot.x + 4, foot.y + 1.5}, 7, 2.8, col);
    c.Set(static_cast<int>(foot.x + 11), static_cast<int>(foot.y + 2), White);
}

// Plates along the ridge of the back, each standing out from the body's outline.
void DrawBigDinoPlates(Canvas& c, const BigDinoPose& pose) {
    const auto ridge = [](double a) {
        return Rotate({60 + 26 * Cosine(a), 47 - 17 * Sine(a)}, {60, 47}, -18);
    };
    for (const double deg : {150.0, 128.0, 108.0, 90.0, 74.0}) {
        const double a = deg * kPi / 180;
        const Pt base = ridge(a);
        const Pt along = ridge(a + 0.12);
        const Pt back = ridge(a - 0.12);
        const Pt tip{60 + (base.x - 60) * 1.28, 47 + (base.y - 47) * 1.28};
        c.Polygon(
            {pose.At(along.x, along.y + 1), pose.At(tip.x, tip.y), pose.At(back.x, back.y + 1)},
            Dark);
    }
}

// Tail, swaying a little, the body and its spots.
void DrawBigDinoBody(Canvas& c, const BigDinoPose& pose) {
    const double sway = 2.5 * Wave(pose.t);
    c.Polygon({pose.At(44, 36), pose.At(14, 55 + sway), pose.At(2, 64 + 2 * sway),
               pose.At(5, 67 + 2 * sway), pose.At(20, 63 + sway), pose.At(48, 60)},
              Green);
    c.Ellipse(pose.At(60, 47), 26, 17, Green, -18);
    c.Ellipse(pose.At(67, 55), 15, 7.5, Belly, -25);
    c.Ellipse(pose.At(52, 40), 4, 3, Spot);
    c.Ellipse(pose.At(43, 46), 3, 2.5, Spot);
    c.Ellipse(pose.At(60, 34), 3.5, 2.4, Spot);
    DrawBigDinoPlates(c, pose);
}

// Neck and head; the jaw opens and shuts as it walks.
void DrawBigDinoHead(Canvas& c, const BigDinoPose& pose) {
    c.Polygon({pose.At(72, 36), pose.At(86, 18), pose.At(98, 30), pose.At(86, 54)}, Green);
    c.Ellipse(pose.At(94, 21), 14, 10, Green);
    c.Polygon(
        {pose.At(94, 12), pose.At(114, 14), pose.At(116, 20), pose.At(115, 27), pose.At(96, 29)},
        Green);
    const double jaw = 2.5 + 2.5 * Wave(pose.t);
    c.Polygon({pose.At(96, 27), pose.At(113, 27), pose.At(113, 29 + jaw), pose.At(95, 32 + jaw)},
              Mouth);
    c.Polygon({pose.At(92, 29), pose.At(95, 31 + jaw), pose.At(112, 29.5 + jaw),
               pose.At(110, 34 + jaw), pose.At(92, 36)},
              Green);
    for (int i = 0; i < 5; ++i) {
        const double x = 99 + 3.2 * i;
        c.Polygon({pose.At(x, 27), pose.At(x + 2.4, 27), pose.At(x + 1.2, 29.5)}, White);
    }
    c.Ellipse(pose.At(96, 15.5), 3.4, 3.2, White);
    c.Ellipse(pose.At(97, 15.8), 1.6, 2.0, Black);
    c.Line(pose.At(92, 11.5), pose.At(99, 12.5), 1.6, Dark);
    c.Set(112, static_cast<int>(17 + pose.bob), Black);
}

Canvas BigDinoFrame(int f) {
    const double t = f / 12.0;
    const BigDinoPose pose{t, -1.5 * Wave(2 * t + 0.25)};
    Canvas c(120, 90);
    DrawBigDinoLeg(c, pose, 0.5, Dark, Dark);
    DrawBigDinoBody(c, pose);
    DrawBigDinoHead(c, pose);
    // Small arm.
    c.Polyline({pose.At(80, 48), pose.At(86, 55), pose.At(90, 53)}, 3.2, Dark);
    DrawBigDinoLeg(c, pose, 0.0, Green, Green);
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture BigDinoRight() {
    return Animation(120, 90, FigurePalette(kColours), 0, DrawFrames(12, BigDinoFrame), {8});
}

} // namespace art
