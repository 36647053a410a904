#include "art/src/gif.h"

#include "art/src/bytes.h"

#include <unordered_map>

namespace art {
namespace {

class BitWriter {
  public:
    void Put(unsigned code, int bits) {
        acc_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_ & 0xffu));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<std::uint8_t> Finish() {
        if (count_ > 0) {
            out_.push_back(static_cast<std::uint8_t>(acc_ & 0xffu));
        }
        return std::move(out_);
    }

  private:
    std::vector<std::uint8_t> out_;
    std::uint32_t acc_ = 0;
    int count_ = 0;
};

int TableBits(std::size_t colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours) {
        ++bits;
    }
    return bits;
}

} // namespace

std::vector<std::uint8_t> LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    BitWriter bits;
    std::unordered_map<std::uint32_t, unsigned> table; // (prefix << 8 | byte) -> code
    int size = minCodeSize + 1;
    unsigned next = end + 1;
    bits.Put(clear, size);
    if (indices.empty()) {
        bits.Put(end, size);
        return bits.Finish();
    }
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t k = indices[i];
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | k;
        if (auto it = table.find(key); it != table.end()) {
            prefix = it->second;
            continue;
        }
        bits.Put(prefix, size);
        if (next < 4096) {
            table.emplace(key, next);
            // The decoder widens its codes once the table reaches the next power of two.
            if (next == (1u << size) && size < 12) {
                ++size;
            }
            ++next;
        } else {
            // Table full: start afresh so that long images keep compressing.
            bits.Put(clear, size);
            table.clear();
            size = minCodeSize + 1;
            next = end + 1;
        }
        prefix = k;
    }
    bits.Put(prefix, size);
    bits.Put(end, size);
    return bits.Finish();
}

namespace {

Outcome<void> CheckPicture(const GifPicture& pic) {
    if (pic.palette.empty() || pic.palette.size() > 256) {
        return Failure{"a GIF needs 1 to 256 colours"};
    }
    for (const GifFrame& f : pic.frames) {
        if (f.image.Width() != pic.width || f.image.Height() != pic.height) {
            return Failure{"every frame must have the picture's size"};
        }
        for (std::uint8_t v : f.image.Pixels()) {
            if (v >= pic.palette.size()) {
                return Failure{"a pixel uses a colour outside the palette"};
            }
        }
    }
    return {};
}

// Signature, logical screen and the global colour table of 2^bits entries.
void PutScreen(Bytes& out, const GifPicture& pic, int bits) {
    PutText(out, "GIF89a");
    Put16(out, pic.width);
    Put16(out, pic.height);
    out.push_back(static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.push_back(0); // background colour index
    out.push_back(0); // no aspect ratio
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const Rgb c = i < pic.palette.size() ? pic.palette[i] : Rgb{};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
}

void PutLoops(Bytes& out, int loops) {
    out.insert(out.end(), {0x21, 0xff, 0x0b});
    PutText(out, "NETSCAPE2.0");
    out.insert(out.end(), {0x03, 0x01});
    Put16(out, loops);
    out.push_back(0);
}

void PutControl(Bytes& out, const GifFrame& f) {
    out.insert(out.end(), {0x21, 0xf9, 0x04});
    out.push_back(static_cast<std::uint8_t>((f.disposal << 2) | (f.transparent ? 1 : 0)));
    Put16(out, f.delay);
    out.push_back(0); // transparent index
    out.push_back(0);
}

// The image descriptor and its LZW data cut into sub-blocks of at most 255 bytes.
void PutImage(Bytes& out, const GifPicture& pic, const GifFrame& f, int minCode) {
    out.push_back(0x2c);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, pic.width);
    Put16(out, pic.height);
    out.push_back(0); // no local table, not interlaced
    out.push_back(static_cast<std::uint8_t>(minCode));
    const std::vector<std::uint8_t> data = LzwEncode(f.image.Pixels(), minCode);
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + n));
    }
    out.push_back(0);
}

} // namespace

Outcome<Bytes> EncodeGif(const GifPicture& pic) {
    if (Outcome<void> checked = CheckPicture(pic); !checked) {
        return checked.GetFailure();
    }
    const int bits = TableBits(pic.palette.size());
    Bytes out;
    PutScreen(out, pic, bits);
    if (pic.loops) {
        PutLoops(out, *pic.loops);
    }
    const int minCode = bits < 2 ? 2 : bits;
    for (const GifFrame& f : pic.frames) {
        if (f.control) {
            PutControl(out, f);
        }
        PutImage(out, pic, f, minCode);
    }
    out.push_back(0x3b);
    return out;
}

} // namespace art
