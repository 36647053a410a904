// SPDX-License-Identifier: MIT
// The hamburger with its fries, eaten bite by bite. The award box shows the left 73 x 48, which
// holds the burger; the fries stand beside it.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t {
    Contour = 1,
    Bun,
    BunLight,
    Seed,
    Lettuce,
    Tomato,
    Cheese,
    Meat,
    MeatDark,
    Carton,
    Fry,
    FryEdge,
    White
};
constexpr std::uint32_t kColours[] = {0x402008, 0xe89c3c, 0xf8c878, 0xfff6d8, 0x50c028,
                                      0xe83028, 0xffc810, 0x7a401c, 0x522810, 0xd82020,
                                      0xffe040, 0xe8b020, 0xffffff};

// Bottom bun, meat, cheese, tomato and lettuce.
void DrawBurgerFilling(Canvas& c) {
    c.Ellipse({36, 40}, 31, 6, Bun);
    c.FillRect(5, 36, 63, 4, Bun);
    c.Ellipse({36, 33}, 33, 5, Meat);
    for (int i = 0; i < 8; ++i) {
        c.Set(9 + 7 * i, 33 + (i % 2), MeatDark);
        c.Set(12 + 7 * i, 35 - (i % 2), MeatDark);
    }
    c.Polygon({{3, 28}, {69, 28}, {66, 31}, {58, 36}, {54, 31}, {24, 31}, {18, 36}, {13, 31}},
              Cheese);
    c.Ellipse({36, 27}, 32, 3.2, Tomato);
    for (int i = 0; i < 12; ++i) {
        c.Circle({4.5 + 5.6 * i, 24.8 + (i % 2 ? 0.7 : -0.2)}, 3.3, Lettuce);
    }
}

// The top bun with its shine and seeds.
void DrawBurgerTop(Canvas& c) {
    c.Polygon(
        {{4, 23}, {68, 23}, {67, 16}, {60, 9}, {48, 4.5}, {36, 3.5}, {24, 4.5}, {12, 9}, {5, 16}},
        Bun);
    c.Ellipse({28, 10}, 12, 4, BunLight, -8);
    for (const Pt s : {Pt{20, 13}, Pt{30, 8}, Pt{40, 10}, Pt{52, 9}, Pt{60, 15}, Pt{46, 16},
                       Pt{28, 17}, Pt{14, 18}}) {
        c.Ellipse(s, 1.5, 0.9, Seed, 20);
    }
}

// Bites out of the right-hand side: everything past `front` goes, and the front itself is a
// row of tooth-round scallops (shifted on odd frames); a few crumbs fall below.
void BiteBurger(Canvas& c, double front, bool odd) {
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 80; ++x) {
            bool eaten = x + 0.5 > front;
            for (int b = 0; b < 4 && !eaten; ++b) {
                const double cy = 2 + 17 * b + (odd ? 7 : 0);
                const double dx = x + 0.5 - front;
                const double dy = y + 0.5 - cy;
                eaten = dx * dx + dy * dy < 10.0 * 10.0;
            }
            if (eaten) {
                c.Set(x, y, 0);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        c.FillRect(static_cast<int>(front) + 9 + 4 * i, 43 + (i % 2) * 2, 2, 1, Bun);
    }
}

// The first `count` fries in their carton.
void DrawFries(Canvas& c, int count) {
    const double fx[9] = {92, 120, 104, 132, 98, 126, 112, 108, 118};
    const double lean[9] = {-6, 5, -3, 7, -4, 3, 0, -1, 2};
    const double top[9] = {8, 6, 4, 10, 14, 12, 3, 12, 14};
    for (int i = 0; i < count; ++i) {
        c.Line({fx[i] + lean[i], top[i]}, {fx[i], 34}, 4.4, Fry);
        c.Line({fx[i] + lean[i] + 1.2, top[i] + 1}, {fx[i] + 1.2, 34}, 1.2, FryEdge);
    }
    c.Polygon({{86, 27}, {142, 27}, {136, 54}, {92, 54}}, Carton);
    c.FillRect(90, 36, 49, 3, White);
    c.FillRect(91, 41, 47, 1, White);
}

// Frame f of the meal: whole at first, then a bite more each frame.
Canvas HamburgerFrame(int f) {
    // How far from the left the eaten edge has come, frame by frame (the first is whole), and
    // the fries still left.
    constexpr double kFront[6] = {200, 66, 55, 44, 33, 22};
    constexpr int kFriesLeft[6] = {9, 8, 6, 5, 3, 1};
    Canvas c(151, 56);
    DrawBurgerFilling(c);
    DrawBurgerTop(c);
    if (f > 0) {
        BiteBurger(c, kFront[f], f % 2 != 0);
    }
    DrawFries(c, kFriesLeft[f]);
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture Hamburger() {
    return Animation(151, 56, FigurePalette(kColours), 30146, DrawFrames(6, HamburgerFrame),
                     {35, 20});
}

} // namespace art
