// The big dinosaur: a green tyrannosaur walking right, one stride a cycle.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

struct BigDinoInk {
    std::uint8_t line, green, dark, belly, spot, white, black, mouth;
};

BigDinoInk AddBigDinoInk(PaletteBuilder& k) {
    return {.line = k.Add(0x10, 0x38, 0x10),
            .green = k.Add(0x48, 0xb0, 0x38),
            .dark = k.Add(0x2c, 0x7c, 0x24),
            .belly = k.Add(0xcc, 0xe6, 0x80),
            .spot = k.Add(0x34, 0x90, 0x2c),
            .white = k.Add(0xff, 0xff, 0xff),
            .black = k.Add(0x08, 0x08, 0x08),
            .mouth = k.Add(0xb0, 0x20, 0x28)};
}

// One pose of the stride: t is the time in the cycle, bob lifts the body.
struct BigDinoPose {
    double t, bob;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

// A leg from the hip to a foot that pushes back on the ground and lifts to swing ahead.
void DrawBigDinoLeg(Canvas& c, const BigDinoInk& ink, const BigDinoPose& pose, double phase,
                    std::uint8_t col, std::uint8_t thigh) {
    const double a = kTwoPi * (pose.t + phase);
    const Pt hip = pose.At(58, 58);
    const double lift = std::max(0.0, -Sine(a)) * 8;
    const Pt foot{58 + 14 * Cosine(a), 84 - lift};
    const Pt knee{(hip.x + foot.x) / 2 + 7, (hip.y + foot.y) / 2 - 2};
    c.Ellipse({(hip.x + knee.x) / 2, (hip.y + knee.y) / 2}, 10, 7, thigh, -60);
    c.Line(knee, foot, 7, col);
    c.Ellipse({foot.x + 4, foot.y + 1.5}, 7, 2.8, col);
    c.Set(static_cast<int>(foot.x + 11), static_cast<int>(foot.y + 2), ink.white);
}

// Plates along the ridge of the back, each standing out from the body's outline.
void DrawBigDinoPlates(Canvas& c, const BigDinoInk& ink, const BigDinoPose& pose) {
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
            ink.dark);
    }
}

// Tail, swaying a little, the body and its spots.
void DrawBigDinoBody(Canvas& c, const BigDinoInk& ink, const BigDinoPose& pose) {
    const double sway = 2.5 * Wave(pose.t);
    c.Polygon({pose.At(44, 36), pose.At(14, 55 + sway), pose.At(2, 64 + 2 * sway),
               pose.At(5, 67 + 2 * sway), pose.At(20, 63 + sway), pose.At(48, 60)},
              ink.green);
    c.Ellipse(pose.At(60, 47), 26, 17, ink.green, -18);
    c.Ellipse(pose.At(67, 55), 15, 7.5, ink.belly, -25);
    c.Ellipse(pose.At(52, 40), 4, 3, ink.spot);
    c.Ellipse(pose.At(43, 46), 3, 2.5, ink.spot);
    c.Ellipse(pose.At(60, 34), 3.5, 2.4, ink.spot);
    DrawBigDinoPlates(c, ink, pose);
}

// Neck and head; the jaw opens and shuts as it walks.
void DrawBigDinoHead(Canvas& c, const BigDinoInk& ink, const BigDinoPose& pose) {
    c.Polygon({pose.At(72, 36), pose.At(86, 18), pose.At(98, 30), pose.At(86, 54)}, ink.green);
    c.Ellipse(pose.At(94, 21), 14, 10, ink.green);
    c.Polygon(
        {pose.At(94, 12), pose.At(114, 14), pose.At(116, 20), pose.At(115, 27), pose.At(96, 29)},
        ink.green);
    const double jaw = 2.5 + 2.5 * Wave(pose.t);
    c.Polygon({pose.At(96, 27), pose.At(113, 27), pose.At(113, 29 + jaw), pose.At(95, 32 + jaw)},
              ink.mouth);
    c.Polygon({pose.At(92, 29), pose.At(95, 31 + jaw), pose.At(112, 29.5 + jaw),
               pose.At(110, 34 + jaw), pose.At(92, 36)},
              ink.green);
    for (int i = 0; i < 5; ++i) {
        const double x = 99 + 3.2 * i;
        c.Polygon({pose.At(x, 27), pose.At(x + 2.4, 27), pose.At(x + 1.2, 29.5)}, ink.white);
    }
    c.Ellipse(pose.At(96, 15.5), 3.4, 3.2, ink.white);
    c.Ellipse(pose.At(97, 15.8), 1.6, 2.0, ink.black);
    c.Line(pose.At(92, 11.5), pose.At(99, 12.5), 1.6, ink.dark);
    c.Set(112, static_cast<int>(17 + pose.bob), ink.black);
}

} // namespace

GifPicture BigDinoRight() {
    PaletteBuilder k;
    const BigDinoInk ink = AddBigDinoInk(k);
    std::vector<Canvas> frames;
    for (int f = 0; f < 12; ++f) {
        const double t = f / 12.0;
        const BigDinoPose pose{t, -1.5 * Wave(2 * t + 0.25)};
        Canvas c(120, 90);
        DrawBigDinoLeg(c, ink, pose, 0.5, ink.dark, ink.dark);
        DrawBigDinoBody(c, ink, pose);
        DrawBigDinoHead(c, ink, pose);
        // Small arm.
        c.Polyline({pose.At(80, 48), pose.At(86, 55), pose.At(90, 53)}, 3.2, ink.dark);
        DrawBigDinoLeg(c, ink, pose, 0.0, ink.green, ink.green);
        c.Outline(ink.line);
        frames.push_back(std::move(c));
    }
    return Animation(120, 90, k, 0, frames, {8});
}

} // namespace art
