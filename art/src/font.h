// Our own small sans-serif pixel face: capitals 7 pixels high, descenders 2 more, glyphs of
// their own width. It draws every text of the splash picture.
#pragma once

#include "art/src/canvas.h"

#include <cstdint>
#include <string_view>

namespace art {

inline constexpr int kFontHeight = 9; // rows a line needs, descenders included

// Width in pixels of `text` at scale 1 (one empty column between glyphs).
int TextWidth(std::string_view text);

// Draws `text` with its top-left corner at (x, y), each font pixel a scale x scale square.
// Throws for a character the face does not have, so that no text goes missing unseen.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t colour,
              int scale = 1);

// `text` at scale 1 on a canvas of its own size, for the smoothed large title.
Canvas GlyphText(std::string_view text, std::uint8_t colour);

} // namespace art
