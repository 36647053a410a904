// The two Windows picture formats the shell loads: an icon file and a device-independent bitmap,
// both 16 colours (4 bits a pixel).
#pragma once

#include "art/src/canvas.h"

#include <cstdint>
#include <vector>

namespace art {

struct IconImage {
    Canvas image;    // colour indices 1..16 map to palette 0..15; 0 is transparent
    Palette palette; // exactly 16 colours
};

std::vector<std::uint8_t> EncodeIco(const std::vector<IconImage>& images);

// Indices 0..15 straight into the 16-colour palette; uncompressed (BI_RGB).
std::vector<std::uint8_t> EncodeBmp4(const Canvas& image, const Palette& palette);

} // namespace art
