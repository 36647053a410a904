// SPDX-License-Identifier: MIT

#include "art/src/gif.h"

#include "art/src/bytes.h"

#include <optional>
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

// The encoder's string table and code width; the codes go out through a BitWriter, starting
// with a clear code.
class LzwCoder {
  public:
    explicit LzwCoder(int minCodeSize)
        : minCodeSize_(minCodeSize), clear_(1u << minCodeSize), end_(clear_ + 1) {
        Restart();
        bits_.Put(clear_, size_);
    }

    void Push(std::uint8_t k) {
        if (!prefix_) {
            prefix_ = k;
            return;
        }
        const std::uint32_t key = (static_cast<std::uint32_t>(*prefix_) << 8) | k;
        if (auto it = table_.find(key); it != table_.end()) {
            prefix_ = it->second;
            return;
        }
        bits_.Put(*prefix_, size_);
        Grow(key);
        prefix_ = k;
    }

    std::vector<std::uint8_t> Finish() {
        if (prefix_) {
            bits_.Put(*prefix_, size_);
        }
        bits_.Put(end_, size_);
        return bits_.Finish();
    }

  private:
    void Grow(std::uint32_t key) {
        if (next_ < 4096) {
            table_.emplace(key, next_);
            // The decoder widens its codes once the table reaches the next power of two.
            if (next_ == (1u << size_) && size_ < 12) {
                ++size_;
            }
            ++next_;
        } else {
            // Table full: start afresh so that long images keep compressing.
            bits_.Put(clear_, size_);
            Restart();
        }
    }

    void Restart() {
        table_.clear();
        size_ = minCodeSize_ + 1;
        next_ = end_ + 1;
    }

    int minCodeSize_;
    unsigned clear_, end_;
    BitWriter bits_;
    std::unordered_map<std::uint32_t, unsigned> table_; // (prefix << 8 | byte) -> code
    std::optional<unsigned> prefix_;
    int size_ = 0;
    unsigned next_ = 0;
};

} // namespace

std::vector<std::uint8_t> LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    LzwCoder coder(minCodeSize);
    for (const std::uint8_t k : indices) {
        coder.Push(k);
    }
    return coder.Finish();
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
