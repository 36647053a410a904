// SPDX-License-Identifier: MIT

#include "data/tools/app_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace marrowbay::icon {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Goes from the last byte down, so the first byte ends up lowest: 02 01 gives 0x01, then 0x0102,
// which is 258. The caller must have checked that the bytes exist, and a count above 4 would not
// fit the result.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

std::optional<std::vector<IcoEntry>> ReadIcoDirectory(std::span<const std::uint8_t> file,
                                                      std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<IcoEntry>> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    // The size is tested first, so the header fields are not read from a file too short to hold
    // them.
    if (file.size() < kHeaderSize || Little(file, 0, 2) != 0 || Little(file, 2, 2) != 1) {
        return fail("not an icon file (it lacks the icon header)");
    }
    const std::size_t count = Little(file, 4, 2);
    if (count == 0) {
        return fail("the icon file holds no image");
    }
    // Makes the loop's reads safe to index: three images need 6 + 3 * 16 = 54 bytes. The count has
    // 16 bits, so the product cannot overflow.
    if (file.size() < kHeaderSize + count * kEntrySize) {
        return fail("the icon file ends inside its directory of " + std::to_string(count) +
                    " images");
    }
    std::vector<IcoEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        IcoEntry entry;
        entry.width = file[at] == 0 ? 256 : file[at];
        entry.height = file[at + 1] == 0 ? 256 : file[at + 1];
        entry.bitCount = static_cast<int>(Little(file, at + 6, 2));
        entry.size = Little(file, at + 8, 4);
        entry.offset = Little(file, at + 12, 4);
        entry.index = i;
        // Compared in 64 bits: offset + size must not wrap around.
        if (entry.size == 0 ||
            std::uint64_t{entry.offset} + std::uint64_t{entry.size} > file.size()) {
            // One bad entry refuses the whole file. The message counts images from 1, the index
            // from 0.
            return fail("image " + std::to_string(i + 1) + " (" + std::to_string(entry.width) +
                        "x" + std::to_string(entry.height) + ") lies outside the icon file");
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::uint8_t> SingleImageIco(std::span<const std::uint8_t> file,
                                         const IcoEntry& entry) {
    const std::size_t dataOffset = kHeaderSize + kEntrySize;
    std::vector<std::uint8_t> out;
    out.reserve(dataOffset + entry.size);
    PutLittle(out, 0, 2);
    PutLittle(out, 1, 2);
    PutLittle(out, 1, 2);
    // The directory entry is copied as it stands but for where the image now starts.
    const std::size_t at = kHeaderSize + entry.index * kEntrySize;
    // Copies the first 12 of the entry's 16 bytes; the last four hold the offset, which becomes 6
    // + 16 = 22 below.
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
               file.begin() + static_cast<std::ptrdiff_t>(at + 12));
    PutLittle(out, static_cast<std::uint32_t>(dataOffset), 4);
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry.offset);
    out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(entry.size));
    return out;
}

const IcoEntry* FindSquare(const std::vector<IcoEntry>& entries, int size) {
    for (const IcoEntry& entry : entries) {
        if (entry.width == size && entry.height == size) {
            return &entry;
        }
    }
    return nullptr;
}

const IcoEntry* FindLargest(const std::vector<IcoEntry>& entries) {
    const IcoEntry* largest = nullptr;
    for (const IcoEntry& entry : entries) {
        // The strict comparison keeps the first of several entries with equal area; bit depth
        // plays no part.
        if (largest == nullptr || entry.width * entry.height > largest->width * largest->height) {
            largest = &entry;
        }
    }
    return largest;
}

RgbaImage ScaleNearest(const RgbaImage& source, int width, int height) {
    RgbaImage target{width, height, {}};
    // A buffer that does not match its stated size gives an empty 0 x 0 image, so the indexing
    // below stays inside the source.
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0 ||
        source.pixels.size() !=
            static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4) {
        target.width = target.height = 0;
        return target;
    }
    target.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // The row's centre, y + 1/2, scaled to the source and doubled to stay in whole numbers.
        // From 2 rows to 5, y = 1 gives 3 * 2 / 10 = 0 and y = 2 gives 5 * 2 / 10 = 1. The last
        // row still falls below source.height.
        const int sy = static_cast<int>((2LL * y + 1) * source.height / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((2LL * x + 1) * source.width / (2LL * width));
            const std::size_t from = (static_cast<std::size_t>(sy) * source.width + sx) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                target.pixels[to + c] = source.pixels[from + c];
            }
        }
    }
    return target;
}

std::string PixelArtSvg(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return {};
    }
    const std::string size = std::to_string(image.width) + " " + std::to_string(image.height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(image.width) + "\" height=\"" + std::to_string(image.height) +
                      "\" viewBox=\"0 0 " + size + "\" shape-rendering=\"crispEdges\">\n";
    auto pixel = [&](int x, int y) {
        return image.pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                static_cast<std::size_t>(x)) *
                   4;
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width;) {
            const std::uint8_t* start = pixel(x, y);
            int run = 1;
            while (x + run < image.width && std::equal(start, start + 4, pixel(x + run, y))) {
                ++run;
            }
            if (start[3] != 0) {
                char colour[8];
                std::snprintf(colour, sizeof colour, "#%02x%02x%02x", start[0], start[1], start[2]);
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(run) + "\" height=\"1\" fill=\"" + colour +
                       "\"";
                if (start[3] != 255) {
                    char opacity[16];
                    std::snprintf(opacity, sizeof opacity, "%.4g", start[3] / 255.0);
                    svg += std::string(" fill-opacity=\"") + opacity + "\"";
                }
                svg += "/>\n";
            }
            x += run;
        }
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace marrowbay::icon
