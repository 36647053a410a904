// SPDX-License-Identifier: MIT

#include "art/src/program_art.h"

#include "art/src/canvas.h"
#include "art/src/font.h"
#include "art/src/ico_bmp.h"

#include <string_view>

namespace art {
namespace {

// The classic 16-colour palette, in its usual order.
constexpr Palette16 kSixteen = {{{0x00, 0x00, 0x00},
                                 {0x80, 0x00, 0x00},
                                 {0x00, 0x80, 0x00},
                                 {0x80, 0x80, 0x00},
                                 {0x00, 0x00, 0x80},
                                 {0x80, 0x00, 0x80},
                                 {0x00, 0x80, 0x80},
                                 {0xc0, 0xc0, 0xc0},
                                 {0x80, 0x80, 0x80},
                                 {0xff, 0x00, 0x00},
                                 {0x00, 0xff, 0x00},
                                 {0xff, 0xff, 0x00},
                                 {0x00, 0x00, 0xff},
                                 {0xff, 0x00, 0xff},
                                 {0x00, 0xff, 0xff},
                                 {0xff, 0xff, 0xff}}};

// The order must match kSixteen, since each value is used as an index into it: Black is 0 and
// White is 15.
enum : std::uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Cyan,
    White
};

// On an icon canvas 0 means transparent, so palette index i is stored as i + 1.
constexpr std::uint8_t IconIndex(std::uint8_t paletteIndex) {
    return static_cast<std::uint8_t>(paletteIndex + 1);
}

// A cartoon dog's face seen from the front: cyan head, blue ears, red nose. Drawn at 32 x 32;
// the 16 x 16 image is its own pixel map, since shrinking would blur the eyes away.
Canvas IconLarge() {
    Canvas c(32, 32);
    // Floppy ears.
    c.Ellipse({6.5, 13}, 5, 10, IconIndex(Blue), 18);
    c.Ellipse({25.5, 13}, 5, 10, IconIndex(Blue), -18);
    // Head and muzzle.
    c.Ellipse({16, 16}, 11, 11.5, IconIndex(Cyan));
    c.Ellipse({16, 22.5}, 7.5, 5.5, IconIndex(White));
    // Eyes.
    c.Ellipse({11.5, 13}, 2.6, 3.2, IconIndex(White));
    c.Ellipse({20.5, 13}, 2.6, 3.2, IconIndex(White));
    c.Ellipse({12, 14}, 1.3, 1.8, IconIndex(Black));
    c.Ellipse({20, 14}, 1.3, 1.8, IconIndex(Black));
    // Brows.
    c.Line({9.5, 8.8}, {13, 8.2}, 1.0, IconIndex(Blue));
    c.Line({19, 8.2}, {22.5, 8.8}, 1.0, IconIndex(Blue));
    // Nose, mouth and tongue.
    c.Ellipse({16, 19.5}, 3.2, 2.3, IconIndex(Red));
    c.Set(15, 18, IconIndex(White));
    c.Line({16, 21.5}, {16, 24}, 1.0, IconIndex(Navy));
    c.Line({16, 24}, {12.5, 25}, 1.0, IconIndex(Navy));
    c.Line({16, 24}, {19.5, 25}, 1.0, IconIndex(Navy));
    c.Ellipse({16, 27}, 2, 1.6, IconIndex(Red));
    c.Outline(IconIndex(Navy));
    return c;
}

Canvas IconSmall() {
    Canvas c(16, 16);
    c.Pixmap(0, 0,
             {
                 "................",
                 ".NNN..NNNN..NNN.",
                 "NBBBNNCCCCNNBBBN",
                 "NBBBNCCCCCCNBBBN",
                 "NBBNCCCCCCCCNBBN",
                 "NBBNCWKCCKWCNBBN",
                 "NBBNCWKCCKWCNBBN",
                 "NBBNCCCCCCCCNBBN",
                 ".NBNCCWRRWCCNBN.",
                 ".NNNCWWRRWWCNNN.",
                 "...NCWWNNWWCN...",
                 "...NCWNWWNWCN...",
                 "....NCWRRWCN....",
                 ".....NCCCCN.....",
                 "......NNNN......",
                 "................",
             },
             "NBCWKR",
             {IconIndex(Navy), IconIndex(Blue), IconIndex(Cyan), IconIndex(White), IconIndex(Black),
              IconIndex(Red)});
    return c;
}

// Each pixel doubled with its corners rounded (the Scale2x rule).
Canvas Scale2x(const Canvas& src) {
    Canvas two(src.Width() * 2, src.Height() * 2);
    for (int y = 0; y < src.Height(); ++y) {
        for (int x = 0; x < src.Width(); ++x) {
            const std::uint8_t e = src.At(x, y);
            const std::uint8_t b = src.At(x, y - 1);
            const std::uint8_t d = src.At(x - 1, y);
            const std::uint8_t f = src.At(x + 1, y);
            const std::uint8_t h = src.At(x, y + 1);
            const bool corners = b != h && d != f;
            two.Set(2 * x, 2 * y, corners && d == b ? d : e);
            two.Set(2 * x + 1, 2 * y, corners && b == f ? f : e);
            two.Set(2 * x, 2 * y + 1, corners && d == h ? d : e);
            two.Set(2 * x + 1, 2 * y + 1, corners && h == f ? f : e);
        }
    }
    return two;
}

// Title letters twice as fine as the small face, then enlarged `scale` times, in white.
Canvas SmoothTitle(const Lettering& text, int scale) {
    const Canvas two = Scale2x(GlyphText(text, 1));
    Canvas out(two.Width() * scale, two.Height() * scale);
    for (int y = 0; y < two.Height(); ++y) {
        for (int x = 0; x < two.Width(); ++x) {
            if (two.At(x, y) != 0) {
                out.FillRect(x * scale, y * scale, scale, scale, White);
            }
        }
    }
    return out;
}

constexpr int kSplashWidth = 530;
constexpr int kSplashHeight = 330;

// The splash picture's texts, spelled in the pixel face.
struct SplashTexts {
    Lettering title, version, credit;
    std::vector<Lettering> notice;
};

Outcome<SplashTexts> SpellSplashTexts() {
    constexpr std::string_view kNotice[] = {
        "This game is free to play and free to share with friends.",
        "Please pass it on whole, with this notice, and never for money.",
        "Copyright (C) Marrowbay Studio. All rights reserved.",
    };
    Outcome<std::vector<Lettering>> spelled =
        SpellOutAll({"Marrowbay Game", "Ver 1.1", "by Marrowbay Studio - www.marrowbay.example",
                     kNotice[0], kNotice[1], kNotice[2]});
    if (!spelled) {
        return spelled.GetFailure();
    }
    std::vector<Lettering>& all = spelled.Value();
    return SplashTexts{all[0], all[1], all[2], {all.begin() + 3, all.end()}};
}

// Title and version above a rule, the credit under it, the notice at the foot.
Canvas DrawSplash(const SplashTexts& texts) {
    Canvas c(kSplashWidth, kSplashHeight, Black);
    const Canvas title = SmoothTitle(texts.title, 3);
    const int titleX = (kSplashWidth - title.Width()) / 2;
    c.Draw(title, titleX, 48);
    const int right = titleX + title.Width();
    DrawText(c, right - TextWidth(texts.version) * 2, 48 + 7 * 6 + 14, texts.version, White, 2);
    c.FillRect(40, 150, kSplashWidth - 80, 1, White);
    DrawText(c, (kSplashWidth - TextWidth(texts.credit) * 2) / 2, 166, texts.credit, White, 2);
    int y = 222;
    for (const Lettering& row : texts.notice) {
        DrawText(c, (kSplashWidth - TextWidth(row)) / 2, y, row, White);
        y += 16;
    }
    return c;
}

} // namespace

std::vector<std::uint8_t> ApplicationIcon() {
    return EncodeIco({{IconLarge(), kSixteen}, {IconSmall(), kSixteen}});
}

Outcome<std::vector<std::uint8_t>> SplashBitmap() {
    Outcome<SplashTexts> texts = SpellSplashTexts();
    if (!texts) {
        return texts.GetFailure();
    }
    return EncodeBmp4(DrawSplash(texts.Value()), kSixteen);
}

} // namespace art
