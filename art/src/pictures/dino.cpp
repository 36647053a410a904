// SPDX-License-Identifier: MIT
// The small dinosaur: green, facing right, breathing a burst of fire once a cycle.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

enum : std::uint8_t {
    Contour = 1,
    Green,
    Dark,
    Belly,
    Spike,
    Black,
    White,
    Red,
    Orange,
    Yellow,
    Smoke
};
constexpr std::uint32_t kColours[] = {0x143c14, 0x3cb43c, 0x24802c, 0xc8e878, 0xf09020, 0x080808,
                                      0xffffff, 0xe82810, 0xff9010, 0xffee50, 0xa8a8a8};

// Rearing up to breathe in lifts the body by bob.
struct DinoPose {
    double bob;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

// Tail, legs, the body with spikes along its back, and the little arm.
void DrawDinoBody(Canvas& c, const DinoPose& pose) {
    c.Polygon({pose.At(10, 15), pose.At(0.5, 25), pose.At(3, 26), pose.At(14, 23)}, Green);
    c.Line(pose.At(13, 21), {11, 27.5}, 3.4, Dark);
    c.Line(pose.At(20, 21), {21, 27.5}, 3.8, Green);
    c.Ellipse({12.5, 27.8}, 2.6, 1.4, Dark);
    c.Ellipse({22.5, 27.8}, 2.8, 1.4, Green);
    for (int s = 0; s < 4; ++s) {
        const double x = 9 + 4.5 * s;
        c.Polygon({pose.At(x - 2, 12 - s * 0.6), pose.At(x + 0.5, 6 - s * 0.8),
                   pose.At(x + 2.5, 12 - s * 0.8)},
                  Spike);
    }
    c.Ellipse(pose.At(17, 17), 10, 7, Green);
    c.Ellipse(pose.At(19, 20), 6, 3.3, Belly);
    c.Line(pose.At(24, 17), pose.At(27.5, 20), 2.0, Dark);
}

// Neck and head, the jaws open while it breathes fire.
void DrawDinoHead(Canvas& c, const DinoPose& pose, bool open) {
    c.Polygon({pose.At(21, 12), pose.At(26, 5), pose.At(30, 9), pose.At(27, 18)}, Green);
    c.Ellipse(pose.At(29, 7), 6, 4.6, Green);
    if (open) {
        c.Polygon({pose.At(29, 7), pose.At(37.5, 5), pose.At(37.5, 8.3), pose.At(31, 8.6)}, Green);
        c.Polygon({pose.At(29, 10), pose.At(36.5, 12.5), pose.At(35, 14), pose.At(28, 13)}, Green);
        c.Polygon({pose.At(31, 8.6), pose.At(37, 8.6), pose.At(36, 12.2), pose.At(30, 10.5)}, Red);
    } else {
        c.Polygon({pose.At(29, 5), pose.At(37.5, 6), pose.At(37.5, 11), pose.At(29, 12)}, Green);
    }
    c.Set(37, static_cast<int>(6 + pose.bob), Dark);
    c.Circle(pose.At(29.8, 4.8), 1.7, White);
    c.Set(30, static_cast<int>(4 + pose.bob), Black);
    c.Set(30, static_cast<int>(5 + pose.bob), Black);
}

// The flame, `reach` of its full length: overlapping puffs, red outside, then orange, a yellow
// core.
void DrawFlame(Canvas& fire, double reach, Noise& noise) {
    const int n = static_cast<int>(14 * reach);
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i <= n; ++i) {
            const double u = i / 14.0;
            const double jitter = noise.Bipolar();
            const double x = 39 + 33 * u;
            const double y = 10.5 + 3 * u + 1.2 * jitter;
            // Widening from the mouth, rounded off at the far end.
            double r = (1.8 + 6.5 * u) * std::min(1.0, (1.08 - u) * 4) + 0.8 * jitter;
            r *= layer == 0 ? 1.0 : layer == 1 ? 0.68 : 0.38;
            fire.Circle({x, y}, std::max(r, 0.8), layer == 0 ? Red : layer == 1 ? Orange : Yellow);
        }
    }
}

// The last puffs of smoke, d frames after the flame.
void DrawSmoke(Canvas& fire, double d) {
    for (int i = 0; i < 3; ++i) {
        fire.Circle({44 + 12 * i + 8 * d, 9 + 2 * i - 2 * d}, 2.2 + i + d * 0.6, Smoke);
    }
}

// The fire goes behind the outlined figure and stays inside the picture, so nothing is cut off
// at its edges.
void AddFire(Canvas& c, const Canvas& fire) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (fire.At(x, y) != 0 && c.At(x, y) == 0 && x < c.Width() - 1 && y > 0 &&
                y < c.Height() - 1) {
                c.Set(x, y, fire.At(x, y));
            }
        }
    }
}

// Frame f of the breath; the flame's puffs take their jitter from `noise`, frame after frame.
Canvas DinoFrame(int f, Noise& noise) {
    // Fire length for each of the 14 frames: a breath in, a burst, the last puffs of smoke.
    constexpr double kReach[14] = {0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 0.8, 0.55, -1, -2};
    const double reach = kReach[f];
    Canvas fire(80, 30);
    Canvas c(80, 30);
    const DinoPose pose{(f < 2) ? -1.0 : 0.0};
    DrawDinoBody(c, pose);
    DrawDinoHead(c, pose, reach > 0);
    c.Outline(Contour);
    if (reach > 0) {
        DrawFlame(fire, reach, noise);
    } else if (reach < 0) {
        DrawSmoke(fire, -reach);
    }
    AddFire(c, fire);
    return c;
}

} // namespace

GifPicture DinoRight() {
    Noise noise(7);
    const auto frame = [&noise](int f) { return DinoFrame(f, noise); };
    return Animation(80, 30, FigurePalette(kColours), 0, DrawFrames(14, frame), {25});
}

} // namespace art
