// SPDX-License-Identifier: MIT
// GIF89a writer: one global colour table, full-size frames, LZW packed by our own encoder.
#pragma once

#include "art/src/bytes.h"
#include "art/src/canvas.h"
#include "art/src/failure.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace art {

struct GifFrame {
    Canvas image;
    // Without a graphic control block the frame has neither delay nor transparency.
    bool control = true;
    int delay = 0; // hundredths of a second
    bool transparent = false;
    // 2 clears the frame's area before the next one: no trace of a previous pose shows through.
    int disposal = 2;
};

struct GifPicture {
    int width = 0, height = 0;
    Palette palette;          // index 0 is the transparent key where a frame is transparent
    std::optional<int> loops; // NETSCAPE2.0 repeat count, 0 = endless; none = no block
    std::vector<GifFrame> frames;
};

// Fails for a picture no GIF can hold as given (palette size, frame size, pixel colours).
Outcome<Bytes> EncodeGif(const GifPicture& picture);

// The LZW code stream of one image, before it is cut into sub-blocks.
std::vector<std::uint8_t> LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize);

} // namespace art
