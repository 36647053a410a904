// SPDX-License-Identifier: MIT

#include "art/src/ico_bmp.h"

#include "art/src/bytes.h"

namespace art {
namespace {

int Stride(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

void InfoHeader(std::vector<std::uint8_t>& out, int w, int h, std::uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));
    Put16(out, 1); // planes
    Put16(out, 4); // bits a pixel
    Put32(out, 0); // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16); // colours used
    Put32(out, 0);
}

void PaletteBytes(std::vector<std::uint8_t>& out, const Palette16& pal) {
    for (const Rgb& c : pal) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

// Rows bottom-up, two pixels a byte, high nibble first; `index` gives each pixel's nibble.
template <typename F> void PixelRows(std::vector<std::uint8_t>& out, int w, int h, F index) {
    const int s = Stride(w, 4);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(s), 0);
        for (int x = 0; x < w; ++x) {
            const int v = index(x, y) & 15;
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// Mask rows, bottom-up: 1 where the desktop shows through.
void MaskRows(std::vector<std::uint8_t>& out, const Canvas& image) {
    const int ms = Stride(image.Width(), 1);
    for (int y = image.Height() - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(ms), 0);
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y) == 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// One image of an icon file: its header, palette, colour rows and mask rows.
std::vector<std::uint8_t> IconBody(const IconImage& im) {
    const int w = im.image.Width();
    const int h = im.image.Height();
    std::vector<std::uint8_t> body;
    const auto xorBytes = static_cast<std::uint32_t>(Stride(w, 4) * h);
    const auto andBytes = static_cast<std::uint32_t>(Stride(w, 1) * h);
    InfoHeader(body, w, 2 * h, xorBytes + andBytes); // colour and mask stacked
    PaletteBytes(body, im.palette);
    PixelRows(body, w, h, [&](int x, int y) {
        const int v = im.image.At(x, y);
        return v == 0 ? 0 : v - 1;
    });
    MaskRows(body, im.image);
    return body;
}

} // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImage& im : images) {
        bodies.push_back(IconBody(im));
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, static_cast<int>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].image.Width()));
        out.push_back(static_cast<std::uint8_t>(images[i].image.Height()));
        out.push_back(16); // colours
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& b : bodies) {
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp4(const Canvas& image, const Palette16& palette) {
    const int w = image.Width();
    const int h = image.Height();
    const auto bytes = static_cast<std::uint32_t>(Stride(w, 4) * h);
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + bytes);
    Put32(out, 0);
    Put32(out, offset);
    InfoHeader(out, w, h, bytes);
    PaletteBytes(out, palette);
    PixelRows(out, w, h, [&](int x, int y) { return image.At(x, y); });
    return out;
}

} // namespace art
