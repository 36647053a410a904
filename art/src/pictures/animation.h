// What every figure's picture shares: frames made into a looping GIF, the figure's mirror image,
// and the one-cycle wave its poses follow.
#pragma once

#include "art/src/gif.h"
#include "art/src/mathx.h"
#include "art/src/pictures/palette_builder.h"

#include <optional>
#include <vector>

namespace art {

// Sine of a whole turn: 0 at 0, 1 at a quarter, back to 0 at 1.
inline double Wave(double turns) {
    return Sine(kTwoPi * turns);
}

// Transparent frames of w x h; each takes its delay from `delays`, the last delay for the rest.
GifPicture Animation(int w, int h, const PaletteBuilder& colours, std::optional<int> loops,
                     const std::vector<Canvas>& frames, const std::vector<int>& delays);

// The same picture facing the other way: the part that shows in the sprite's box (the left
// `span` columns) is mirrored, on a canvas of the given size.
GifPicture MirrorPicture(const GifPicture& src, int span, int w, int h, int delay);

} // namespace art
