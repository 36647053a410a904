// SPDX-License-Identifier: MIT
// Our own small sans-serif pixel face: capitals 7 pixels high, descenders 2 more, glyphs of
// their own width. It draws every text of the splash picture.
#pragma once

#include "art/src/canvas.h"
#include "art/src/failure.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace art {

inline constexpr int kFontHeight = 9; // rows a line needs, descenders included

// A text spelled in the face's glyphs, each glyph its rows of '#' (ink) and '.' (paper).
struct Lettering {
    std::vector<const std::vector<std::string_view>*> glyphs;
};

// Fails for a character the face does not have, so that no text goes missing unseen.
Outcome<Lettering> SpellOut(std::string_view text);
Outcome<std::vector<Lettering>> SpellOutAll(std::initializer_list<std::string_view> texts);

// Width in pixels at scale 1 (one empty column between glyphs).
int TextWidth(const Lettering& text);

// Draws the text with its top-left corner at (x, y), each font pixel a scale x scale square.
void DrawText(Canvas& canvas, int x, int y, const Lettering& text, std::uint8_t colour,
              int scale = 1);

// The text at scale 1 on a canvas of its own size, for the smoothed large title.
Canvas GlyphText(const Lettering& text, std::uint8_t colour);

} // namespace art
