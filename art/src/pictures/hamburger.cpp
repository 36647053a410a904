// The hamburger with its fries, eaten bite by bite. The award box shows the left 73 x 48, which
// holds the burger; the fries stand beside it.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct HamburgerInk {
    std::uint8_t line, bun, bunLight, seed, lettuce, tomato, cheese, meat, meatDark, carton, fry,
        fryEdge, white;
};

HamburgerInk AddHamburgerInk(PaletteBuilder& k) {
    return {.line = k.Add(0x40, 0x20, 0x08),
            .bun = k.Add(0xe8, 0x9c, 0x3c),
            .bunLight = k.Add(0xf8, 0xc8, 0x78),
            .seed = k.Add(0xff, 0xf6, 0xd8),
            .lettuce = k.Add(0x50, 0xc0, 0x28),
            .tomato = k.Add(0xe8, 0x30, 0x28),
            .cheese = k.Add(0xff, 0xc8, 0x10),
            .meat = k.Add(0x7a, 0x40, 0x1c),
            .meatDark = k.Add(0x52, 0x28, 0x10),
            .carton = k.Add(0xd8, 0x20, 0x20),
            .fry = k.Add(0xff, 0xe0, 0x40),
            .fryEdge = k.Add(0xe8, 0xb0, 0x20),
            .white = k.Add(0xff, 0xff, 0xff)};
}

// Bottom bun, meat, cheese, tomato and lettuce.
void DrawBurgerFilling(Canvas& c, const HamburgerInk& ink) {
    c.Ellipse({36, 40}, 31, 6, ink.bun);
    c.FillRect(5, 36, 63, 4, ink.bun);
    c.Ellipse({36, 33}, 33, 5, ink.meat);
    for (int i = 0; i < 8; ++i) {
        c.Set(9 + 7 * i, 33 + (i % 2), ink.meatDark);
        c.Set(12 + 7 * i, 35 - (i % 2), ink.meatDark);
    }
    c.Polygon({{3, 28}, {69, 28}, {66, 31}, {58, 36}, {54, 31}, {24, 31}, {18, 36}, {13, 31}},
              ink.cheese);
    c.Ellipse({36, 27}, 32, 3.2, ink.tomato);
    for (int i = 0; i < 12; ++i) {
        c.Circle({4.5 + 5.6 * i, 24.8 + (i % 2 ? 0.7 : -0.2)}, 3.3, ink.lettuce);
    }
}

// The top bun with its shine and seeds.
void DrawBurgerTop(Canvas& c, const HamburgerInk& ink) {
    c.Polygon(
        {{4, 23}, {68, 23}, {67, 16}, {60, 9}, {48, 4.5}, {36, 3.5}, {24, 4.5}, {12, 9}, {5, 16}},
        ink.bun);
    c.Ellipse({28, 10}, 12, 4, ink.bunLight, -8);
    for (const Pt s : {Pt{20, 13}, Pt{30, 8}, Pt{40, 10}, Pt{52, 9}, Pt{60, 15}, Pt{46, 16},
                       Pt{28, 17}, Pt{14, 18}}) {
        c.Ellipse(s, 1.5, 0.9, ink.seed, 20);
    }
}

// Bites out of the right-hand side: everything past `front` goes, and the front itself is a
// row of tooth-round scallops (shifted on odd frames); a few crumbs fall below.
void BiteBurger(Canvas& c, const HamburgerInk& ink, double front, bool odd) {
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
        c.FillRect(static_cast<int>(front) + 9 + 4 * i, 43 + (i % 2) * 2, 2, 1, ink.bun);
    }
}

// The first `count` fries in their carton.
void DrawFries(Canvas& c, const HamburgerInk& ink, int count) {
    const double fx[9] = {92, 120, 104, 132, 98, 126, 112, 108, 118};
    const double lean[9] = {-6, 5, -3, 7, -4, 3, 0, -1, 2};
    const double top[9] = {8, 6, 4, 10, 14, 12, 3, 12, 14};
    for (int i = 0; i < count; ++i) {
        c.Line({fx[i] + lean[i], top[i]}, {fx[i], 34}, 4.4, ink.fry);
        c.Line({fx[i] + lean[i] + 1.2, top[i] + 1}, {fx[i] + 1.2, 34}, 1.2, ink.fryEdge);
    }
    c.Polygon({{86, 27}, {142, 27}, {136, 54}, {92, 54}}, ink.carton);
    c.FillRect(90, 36, 49, 3, ink.white);
    c.FillRect(91, 41, 47, 1, ink.white);
}

} // namespace

GifPicture Hamburger() {
    PaletteBuilder k;
    const HamburgerInk ink = AddHamburgerInk(k);
    // How far from the left the eaten edge has come, frame by frame (the first is whole), and
    // the fries still left.
    const double front[6] = {200, 66, 55, 44, 33, 22};
    const int friesLeft[6] = {9, 8, 6, 5, 3, 1};
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        Canvas c(151, 56);
        DrawBurgerFilling(c, ink);
        DrawBurgerTop(c, ink);
        if (f > 0) {
            BiteBurger(c, ink, front[f], f % 2 != 0);
        }
        DrawFries(c, ink, friesLeft[f]);
        c.Outline(ink.line);
        frames.push_back(std::move(c));
    }
    return Animation(151, 56, k, 30146, frames, {35, 20});
}

} // namespace art
