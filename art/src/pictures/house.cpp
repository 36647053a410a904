// SPDX-License-Identifier: MIT
// The dog's house: a red kennel with a sign over the door and a bone, on a patch of grass.
#include "art/src/font.h"
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t {
    Contour = 1,
    WallRed,
    Plank,
    Roof,
    RoofLight,
    Door,
    Board,
    Letters,
    Grass,
    GrassDark,
    Bone,
    BoneShade
};
constexpr std::uint32_t kColours[] = {0x301810, 0xc84030, 0xa03024, 0x5c3c90, 0x8060b8, 0x281818,
                                      0xf0d8a0, 0x6c3010, 0x48b038, 0x2c8424, 0xfaf8f0, 0xd8d0c0};

void DrawGrass(Canvas& c) {
    c.Ellipse({72, 116}, 70, 12, Grass);
    for (int i = 0; i < 26; ++i) {
        const double x = 6 + 5.2 * i;
        const double h = 4 + (i * 7 % 5);
        c.Line({x, 110}, {x + (i % 2 ? 1.5 : -1.5), 110 - h}, 1.4, Grass);
        c.Line({x + 2, 118}, {x + 3, 121}, 1.0, GrassDark);
    }
}

// Planked walls, the arched door, the roof and the gable under it.
void DrawKennel(Canvas& c) {
    c.FillRect(26, 50, 92, 62, WallRed);
    for (int y = 58; y < 112; y += 9) {
        c.FillRect(26, y, 92, 1, Plank);
    }
    c.FillRect(55, 80, 34, 32, Door);
    c.Ellipse({72, 80}, 17, 14, Door);
    c.Polygon({{16, 56}, {72, 6}, {128, 56}, {120, 60}, {72, 18}, {24, 60}}, Roof);
    c.Line({24, 52}, {72, 10}, 2.0, RoofLight);
    c.Polygon({{34, 52}, {72, 18}, {110, 52}}, WallRed);
    for (int y = 40; y < 52; y += 9) {
        c.FillRect(40, y, 64, 1, Plank);
    }
}

// The sign on the gable, its text centred on the board.
void DrawSign(Canvas& c, const Lettering& text) {
    c.FillRect(50, 38, 44, 15, Board);
    DrawText(c, 72 - TextWidth(text) / 2, 42, text, Letters);
    c.FillRect(56, 34, 2, 4, Contour);
    c.FillRect(86, 34, 2, 4, Contour);
}

void DrawBone(Canvas& c) {
    c.Line({104, 118}, {126, 113}, 3.6, Bone);
    for (const Pt end : {Pt{103, 116.5}, Pt{103.5, 120.5}, Pt{126.5, 111}, Pt{127, 115}}) {
        c.Circle(end, 2.5, Bone);
    }
    c.Line({106, 119.5}, {124, 115.3}, 1.0, BoneShade);
}

} // namespace

Outcome<GifPicture> House() {
    const Outcome<Lettering> sign = SpellOut("DOG");
    if (!sign) {
        return sign.GetFailure();
    }
    Canvas c(144, 130);
    DrawGrass(c);
    DrawKennel(c);
    DrawSign(c, sign.Value());
    DrawBone(c);
    c.Outline(Contour);
    GifPicture pic = Animation(144, 130, FigurePalette(kColours), std::nullopt, {c}, {0});
    pic.frames[0].disposal = 0;
    return pic;
}

} // namespace art
