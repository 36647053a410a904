/*
 * Writes 4-bit pictures as the bytes of an icon or a bitmap file. Both encoders go through the
 * same steps, infoHeader, then paletteBytes, then pixelRows, and that order is the layout of the
 * file. The icon encoder also appends a transparency mask to each picture and puts a directory in
 * front of them all.
 */
#include "art/src/winres.h"

#include "art/src/bytes.h"

#include <stdexcept>

namespace art {
namespace {

// Bytes in one row, rounded up to a multiple of four as both formats need: 33 pixels at 4 bits are
// 132 bits, so 163 / 32 * 4 = 20.
int stride(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

void infoHeader(std::vector<std::uint8_t>& out, int w, int h, std::uint32_t imageBytes) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, 0); // BI_RGB
    put32(out, imageBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 16); // colours used
    put32(out, 0);
}

void paletteBytes(std::vector<std::uint8_t>& out, const Palette& pal) {
    // The header announces 16 colours and encodeBmp4 counts on 64 palette bytes, so another size
    // would shift the pixels away from their stated place.
    if (pal.size() != 16) {
        throw std::runtime_error("a 4-bit picture needs exactly 16 colours");
    }
    for (const Rgb& c : pal) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

// Rows bottom-up, two pixels a byte, high nibble first; `index` gives each pixel's nibble.
template <typename F> void pixelRows(std::vector<std::uint8_t>& out, int w, int h, F index) {
    const int s = stride(w, 4);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(s), 0);
        for (int x = 0; x < w; ++x) {
            const int v = index(x, y) & 15;
            // Even x takes the high nibble, odd x the low one. The row starts zeroed, so OR is
            // enough and the padding stays zero.
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImage& im : images) {
        const int w = im.image.width();
        const int h = im.image.height();
        std::vector<std::uint8_t> body;
        const auto xorBytes = static_cast<std::uint32_t>(stride(w, 4) * h);
        const auto andBytes = static_cast<std::uint32_t>(stride(w, 1) * h);
        infoHeader(body, w, 2 * h, xorBytes + andBytes); // colour and mask stacked
        paletteBytes(body, im.palette);
        pixelRows(body, w, h, [&](int x, int y) {
            // Transparent pixels and colour 1 both become nibble 0; only the mask below tells them
            // apart.
            const int v = im.image.at(x, y);
            return v == 0 ? 0 : v - 1;
        });
        // Mask: 1 where the desktop shows through.
        const int ms = stride(w, 1);
        for (int y = h - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(ms), 0);
            for (int x = 0; x < w; ++x) {
                if (im.image.at(x, y) == 0) {
                    row[static_cast<std::size_t>(x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, static_cast<int>(images.size()));
    // Pictures follow the 6-byte header and one 16-byte entry each. With two 32x32 pictures the
    // first starts at 38 and, being 40 + 64 + 512 + 128 = 744 bytes long, puts the second at 782.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Sizes have one byte here; 256 wraps to 0, which is how the icon format writes 256.
        out.push_back(static_cast<std::uint8_t>(images[i].image.width()));
        out.push_back(static_cast<std::uint8_t>(images[i].image.height()));
        out.push_back(16); // colours
        out.push_back(0);
        put16(out, 1);
        put16(out, 4);
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& b : bodies) {
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<std::uint8_t> encodeBmp4(const Canvas& image, const Palette& palette) {
    const int w = image.width();
    const int h = image.height();
    const auto bytes = static_cast<std::uint32_t>(stride(w, 4) * h);
    const std::uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + bytes);
    put32(out, 0);
    put32(out, offset);
    infoHeader(out, w, h, bytes);
    paletteBytes(out, palette);
    // Indices are not shifted down by one as in encodeIco, and pixelRows keeps just their low four
    // bits, so 16 would come out as 0.
    pixelRows(out, w, h, [&](int x, int y) { return image.at(x, y); });
    return out;
}

} // namespace art
