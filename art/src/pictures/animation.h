// SPDX-License-Identifier: MIT
// What every figure's picture shares: its palette, frames made into a looping GIF, the figure's
// mirror image, and the one-cycle wave its poses follow.
#pragma once

#include "art/src/exact_math.h"
#include "art/src/gif.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace art {

// Index 0 of every palette is the page's light yellow: it is the transparent key, and where a
// frame is stored opaque it still matches the page around the sprite.
inline constexpr Rgb kPage{0xff, 0xff, 0xe0};

// kPage, then the figure's colours (0xRRGGBB) at indices 1, 2, ...: each figure names them by an
// enum that starts at 1 and follows the order of its list.
Palette FigurePalette(std::span<const std::uint32_t> colours);

// Frames 0 to count - 1, each as `draw(f)` makes it.
template <typename Draw> std::vector<Canvas> DrawFrames(int count, Draw draw) {
    std::vector<Canvas> frames;
    for (int f = 0; f < count; ++f) {
        frames.push_back(draw(f));
    }
    return frames;
}

// Sine of a whole turn: 0 at 0, 1 at a quarter, back to 0 at 1.
inline double Wave(double turns) {
    return Sine(kTwoPi * turns);
}

// Transparent frames of w x h; each takes its delay from `delays`, the last delay for the rest.
GifPicture Animation(int w, int h, const Palette& palette, std::optional<int> loops,
                     const std::vector<Canvas>& frames, const std::vector<int>& delays);

// The same picture facing the other way: the part that shows in the sprite's box (the left
// `span` columns) is mirrored, on a canvas of the given size.
GifPicture MirrorPicture(const GifPicture& src, int span, int w, int h, int delay);

} // namespace art
