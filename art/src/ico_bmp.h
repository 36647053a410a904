// SPDX-License-Identifier: MIT
// The two Windows picture formats the shell loads: an icon file and a device-independent bitmap,
// both 16 colours (4 bits a pixel).
#pragma once

#include "art/src/canvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace art {

using Palette16 = std::array<Rgb, 16>;

struct IconImage {
    Canvas image; // colour indices 1..16 map to palette 0..15; 0 is transparent
    Palette16 palette;
};

std::vector<std::uint8_t> EncodeIco(const std::vector<IconImage>& images);

// Indices 0..15 straight into the 16-colour palette; uncompressed (BI_RGB).
std::vector<std::uint8_t> EncodeBmp4(const Canvas& image, const Palette16& palette);

} // namespace art
