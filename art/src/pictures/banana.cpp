// SPDX-License-Identifier: MIT
// The banana, peeled from the top frame by frame. The box is 73 x 48 and repeats the 57-pixel
// picture across, so the fruit keeps to columns 16 to 56 and rows above 48.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Skin, SkinShade, Inside, Flesh, FleshShade, Brown };
constexpr std::uint32_t kColours[] = {0x5a4008, 0xffdc28, 0xe0aa10, 0xfff4b8,
                                      0xfcf0c8, 0xecd898, 0x6c4818};

// The fruit's middle line and thickness at u along it (0 = the bottom tip, 1 = the stalk).
Pt BananaCentre(double u) {
    return Pt{32 + 7 * Sine(kPi * u), 43 - 37 * u};
}

double BananaRadius(double u) {
    const double s = Sine(kPi * (0.08 + 0.84 * u));
    return 1.6 + 5.6 * std::sqrt(std::max(0.0, s));
}

// A chain of discs along a gentle curve, skin below the peel line `up`, flesh above it.
void DrawBananaFruit(Canvas& c, double up) {
    for (int i = 0; i <= 60; ++i) {
        const double u = i / 60.0;
        const Pt m = BananaCentre(u);
        if (u <= up) {
            c.Circle(m, BananaRadius(u), Skin);
            c.Circle({m.x + 1.6, m.y + 0.2}, BananaRadius(u) * 0.45, SkinShade);
        } else if (u < 0.96) {
            c.Circle(m, BananaRadius(u) * 0.82, Flesh);
            c.Circle({m.x + 1.4, m.y}, BananaRadius(u) * 0.35, FleshShade);
        }
    }
    c.Circle(BananaCentre(0.01), 1.8, Brown);
}

// Peeled strips hang down on either side and at the front; the longer the fruit is bared, the
// longer they get.
void DrawPeelFlaps(Canvas& c, double up) {
    struct Flap {
        double side, spread, drop;
    };
    const double len = (1.0 - up) * 38;
    const Pt m = BananaCentre(up);
    const double r = BananaRadius(up);
    for (const Flap fl : {Flap{-1, 0.42, 0.85}, Flap{1, 0.42, 0.85}, Flap{0.15, 0.08, 1.0}}) {
        const Pt root{m.x + fl.side * r * 0.7, m.y};
        const Pt mid{root.x + fl.side * len * fl.spread * 0.6, root.y - len * 0.15};
        const Pt tip{root.x + fl.side * len * fl.spread, root.y + len * fl.drop * 0.7};
        const bool front = fl.spread < 0.2;
        const double wdt = front ? 4.5 : 5.0;
        c.Polyline({root, mid, tip}, wdt, Skin);
        c.Polyline({root, mid, tip}, wdt - 2.6, front ? Skin : Inside);
        c.Circle(tip, 1.4, Brown);
    }
}

// Frame f of the peeling.
Canvas BananaFrame(int f) {
    // Where the peel has come to along the fruit (1 = still whole), frame by frame.
    constexpr double kPeeled[6] = {1.0, 0.88, 0.74, 0.62, 0.52, 0.44};
    const double up = kPeeled[f];
    Canvas c(57, 57);
    DrawBananaFruit(c, up);
    if (up < 1.0) {
        DrawPeelFlaps(c, up);
    } else {
        const Pt top = BananaCentre(1.0);
        c.Line(top, {top.x - 1.5, top.y - 5}, 3.0, Brown);
    }
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture Banana() {
    GifPicture pic =
        Animation(57, 57, FigurePalette(kColours), 0, DrawFrames(6, BananaFrame), {10});
    // Only the first frame carries a control block (with the delay and the transparent colour);
    // the others are plain opaque images on the page's own colour.
    for (std::size_t i = 1; i < pic.frames.size(); ++i) {
        pic.frames[i].control = false;
    }
    return pic;
}

} // namespace art
