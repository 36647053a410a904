// SPDX-License-Identifier: MIT

#pragma once

// The pieces of making the desktop's icon files from icon 128 that need no display: reading the
// icon file's directory, cutting one image out of it, crisp enlargement and the scalable icon.
// Display-free.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace marrowbay::icon {

// One image as the icon file's directory lists it.
struct IcoEntry {
    int width = 0; // pixels; the directory's 0 stands for 256
    int height = 0;
    int bitCount = 0;
    std::uint32_t size = 0;   // bytes of image data
    std::uint32_t offset = 0; // where they start in the file
    std::size_t index = 0;    // place in the directory, from 0
};

// The entries of an icon file; nullopt with a message in *error when the bytes are not an icon
// file or an entry points outside them.
std::optional<std::vector<IcoEntry>> ReadIcoDirectory(std::span<const std::uint8_t> file,
                                                      std::string* error);

// An icon file that holds only this entry's image, so that a decoder which always picks the
// largest image decodes exactly this one. The entry must come from ReadIcoDirectory(file).
std::vector<std::uint8_t> SingleImageIco(std::span<const std::uint8_t> file, const IcoEntry& entry);

// The entry of exactly this square size, or nullptr.
const IcoEntry* FindSquare(const std::vector<IcoEntry>& entries, int size);
// The largest entry (by area); nullptr when there is none.
const IcoEntry* FindLargest(const std::vector<IcoEntry>& entries);

// Tightly packed RGBA, row by row.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Nearest-neighbour scaling: every target pixel takes the source pixel under its centre, so pixel
// art stays crisp (an exact multiple turns each source pixel into a uniform block).
RgbaImage ScaleNearest(const RgbaImage& source, int width, int height);

// The image as a scalable SVG icon: every pixel a square of its colour (runs of one colour along
// a row joined into one rectangle), drawn with crisp edges, so that the icon is the same pixel
// art at any size. Fully transparent pixels are left out. An image whose pixels do not match its
// size gives an empty string.
std::string PixelArtSvg(const RgbaImage& image);

} // namespace marrowbay::icon
