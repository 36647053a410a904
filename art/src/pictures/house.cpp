// The dog's house: a red kennel with a sign over the door and a bone, on a patch of grass.
#include "art/src/font.h"
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct HouseInk {
    std::uint8_t line, wallRed, plank, roof, roofLight, door, board, letters, grass, grassDark,
        bone, boneShade;
};

HouseInk AddHouseInk(PaletteBuilder& k) {
    return {.line = k.Add(0x30, 0x18, 0x10),
            .wallRed = k.Add(0xc8, 0x40, 0x30),
            .plank = k.Add(0xa0, 0x30, 0x24),
            .roof = k.Add(0x5c, 0x3c, 0x90),
            .roofLight = k.Add(0x80, 0x60, 0xb8),
            .door = k.Add(0x28, 0x18, 0x18),
            .board = k.Add(0xf0, 0xd8, 0xa0),
            .letters = k.Add(0x6c, 0x30, 0x10),
            .grass = k.Add(0x48, 0xb0, 0x38),
            .grassDark = k.Add(0x2c, 0x84, 0x24),
            .bone = k.Add(0xfa, 0xf8, 0xf0),
            .boneShade = k.Add(0xd8, 0xd0, 0xc0)};
}

void DrawGrass(Canvas& c, const HouseInk& ink) {
    c.Ellipse({72, 116}, 70, 12, ink.grass);
    for (int i = 0; i < 26; ++i) {
        const double x = 6 + 5.2 * i;
        const double h = 4 + (i * 7 % 5);
        c.Line({x, 110}, {x + (i % 2 ? 1.5 : -1.5), 110 - h}, 1.4, ink.grass);
        c.Line({x + 2, 118}, {x + 3, 121}, 1.0, ink.grassDark);
    }
}

// Planked walls, the arched door, the roof and the gable under it.
void DrawKennel(Canvas& c, const HouseInk& ink) {
    c.FillRect(26, 50, 92, 62, ink.wallRed);
    for (int y = 58; y < 112; y += 9) {
        c.FillRect(26, y, 92, 1, ink.plank);
    }
    c.FillRect(55, 80, 34, 32, ink.door);
    c.Ellipse({72, 80}, 17, 14, ink.door);
    c.Polygon({{16, 56}, {72, 6}, {128, 56}, {120, 60}, {72, 18}, {24, 60}}, ink.roof);
    c.Line({24, 52}, {72, 10}, 2.0, ink.roofLight);
    c.Polygon({{34, 52}, {72, 18}, {110, 52}}, ink.wallRed);
    for (int y = 40; y < 52; y += 9) {
        c.FillRect(40, y, 64, 1, ink.plank);
    }
}

// The sign on the gable, its text centred on the board.
void DrawSign(Canvas& c, const HouseInk& ink, const Lettering& text) {
    c.FillRect(50, 38, 44, 15, ink.board);
    DrawText(c, 72 - TextWidth(text) / 2, 42, text, ink.letters);
    c.FillRect(56, 34, 2, 4, ink.line);
    c.FillRect(86, 34, 2, 4, ink.line);
}

void DrawBone(Canvas& c, const HouseInk& ink) {
    c.Line({104, 118}, {126, 113}, 3.6, ink.bone);
    for (const Pt end : {Pt{103, 116.5}, Pt{103.5, 120.5}, Pt{126.5, 111}, Pt{127, 115}}) {
        c.Circle(end, 2.5, ink.bone);
    }
    c.Line({106, 119.5}, {124, 115.3}, 1.0, ink.boneShade);
}

} // namespace

Outcome<GifPicture> House() {
    const Outcome<Lettering> sign = SpellOut("DOG");
    if (!sign) {
        return sign.GetFailure();
    }
    PaletteBuilder k;
    const HouseInk ink = AddHouseInk(k);
    Canvas c(144, 130);
    DrawGrass(c, ink);
    DrawKennel(c, ink);
    DrawSign(c, ink, sign.Value());
    DrawBone(c, ink);
    c.Outline(ink.line);
    GifPicture pic = Animation(144, 130, k, std::nullopt, {c}, {0});
    pic.frames[0].disposal = 0;
    return pic;
}

} // namespace art
