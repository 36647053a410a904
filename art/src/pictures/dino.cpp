// The small dinosaur: green, facing right, breathing a burst of fire once a cycle.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

struct DinoInk {
    std::uint8_t line, green, dark, belly, spike, black, white, red, orange, yellow, smoke;
};

DinoInk AddDinoInk(PaletteBuilder& k) {
    return {.line = k.Add(0x14, 0x3c, 0x14),
            .green = k.Add(0x3c, 0xb4, 0x3c),
            .dark = k.Add(0x24, 0x80, 0x2c),
            .belly = k.Add(0xc8, 0xe8, 0x78),
            .spike = k.Add(0xf0, 0x90, 0x20),
            .black = k.Add(0x08, 0x08, 0x08),
            .white = k.Add(0xff, 0xff, 0xff),
            .red = k.Add(0xe8, 0x28, 0x10),
            .orange = k.Add(0xff, 0x90, 0x10),
            .yellow = k.Add(0xff, 0xee, 0x50),
            .smoke = k.Add(0xa8, 0xa8, 0xa8)};
}

// Rearing up to breathe in lifts the body by bob.
struct DinoPose {
    double bob;
    Pt At(double x, double y) const { return {x, y + bob}; }
};

// Tail, legs, the body with spikes along its back, and the little arm.
void DrawDinoBody(Canvas& c, const DinoInk& ink, const DinoPose& pose) {
    c.Polygon({pose.At(10, 15), pose.At(0.5, 25), pose.At(3, 26), pose.At(14, 23)}, ink.green);
    c.Line(pose.At(13, 21), {11, 27.5}, 3.4, ink.dark);
    c.Line(pose.At(20, 21), {21, 27.5}, 3.8, ink.green);
    c.Ellipse({12.5, 27.8}, 2.6, 1.4, ink.dark);
    c.Ellipse({22.5, 27.8}, 2.8, 1.4, ink.green);
    for (int s = 0; s < 4; ++s) {
        const double x = 9 + 4.5 * s;
        c.Polygon({pose.At(x - 2, 12 - s * 0.6), pose.At(x + 0.5, 6 - s * 0.8),
                   pose.At(x + 2.5, 12 - s * 0.8)},
                  ink.spike);
    }
    c.Ellipse(pose.At(17, 17), 10, 7, ink.green);
    c.Ellipse(pose.At(19, 20), 6, 3.3, ink.belly);
    c.Line(pose.At(24, 17), pose.At(27.5, 20), 2.0, ink.dark);
}

// Neck and head, the jaws open while it breathes fire.
void DrawDinoHead(Canvas& c, const DinoInk& ink, const DinoPose& pose, bool open) {
    c.Polygon({pose.At(21, 12), pose.At(26, 5), pose.At(30, 9), pose.At(27, 18)}, ink.green);
    c.Ellipse(pose.At(29, 7), 6, 4.6, ink.green);
    if (open) {
        c.Polygon({pose.At(29, 7), pose.At(37.5, 5), pose.At(37.5, 8.3), pose.At(31, 8.6)},
                  ink.green);
        c.Polygon({pose.At(29, 10), pose.At(36.5, 12.5), pose.At(35, 14), pose.At(28, 13)},
                  ink.green);
        c.Polygon({pose.At(31, 8.6), pose.At(37, 8.6), pose.At(36, 12.2), pose.At(30, 10.5)},
                  ink.red);
    } else {
        c.Polygon({pose.At(29, 5), pose.At(37.5, 6), pose.At(37.5, 11), pose.At(29, 12)},
                  ink.green);
    }
    c.Set(37, static_cast<int>(6 + pose.bob), ink.dark);
    c.Circle(pose.At(29.8, 4.8), 1.7, ink.white);
    c.Set(30, static_cast<int>(4 + pose.bob), ink.black);
    c.Set(30, static_cast<int>(5 + pose.bob), ink.black);
}

// The flame, `reach` of its full length: overlapping puffs, red outside, then orange, a yellow
// core.
void DrawFlame(Canvas& fire, const DinoInk& ink, double reach, Noise& noise) {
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
            fire.Circle({x, y}, std::max(r, 0.8),
                        layer == 0   ? ink.red
                        : layer == 1 ? ink.orange
                                     : ink.yellow);
        }
    }
}

// The last puffs of smoke, d frames after the flame.
void DrawSmoke(Canvas& fire, const DinoInk& ink, double d) {
    for (int i = 0; i < 3; ++i) {
        fire.Circle({44 + 12 * i + 8 * d, 9 + 2 * i - 2 * d}, 2.2 + i + d * 0.6, ink.smoke);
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

} // namespace

GifPicture DinoRight() {
    PaletteBuilder k;
    const DinoInk ink = AddDinoInk(k);
    // Fire length for each of the 14 frames: a breath in, a burst, the last puffs of smoke.
    const double reach[14] = {0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 0.8, 0.55, -1, -2};
    Noise noise(7);
    std::vector<Canvas> frames;
    for (int f = 0; f < 14; ++f) {
        Canvas fire(80, 30);
        Canvas c(80, 30);
        const DinoPose pose{(f < 2) ? -1.0 : 0.0};
        DrawDinoBody(c, ink, pose);
        DrawDinoHead(c, ink, pose, reach[f] > 0);
        c.Outline(ink.line);
        if (reach[f] > 0) {
            DrawFlame(fire, ink, reach[f], noise);
        } else if (reach[f] < 0) {
            DrawSmoke(fire, ink, -reach[f]);
        }
        AddFire(c, fire);
        frames.push_back(std::move(c));
    }
    return Animation(80, 30, k, 0, frames, {25});
}

} // namespace art
