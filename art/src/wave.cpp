// SPDX-License-Identifier: MIT

#include "art/src/wave.h"

#include "art/src/bytes.h"

#include <algorithm>
#include <array>
#include <limits>

namespace art {
namespace {

// Step growth in 256ths, indexed by the raw four bits, so entries 8 to 15 belong to nibbles -8 to
// -1. Small nibbles shrink the step and large ones widen it.
constexpr std::array<int, 16> kAdapt = {230, 230, 230, 230, 307, 409, 512, 614,
                                        768, 614, 512, 409, 307, 230, 230, 230};
// Weights of the last two outputs, in 256ths. Block headers store the row number, so the order
// matters. Row 1 extends a straight line: outputs 90 then 100 predict (100 * 512 - 90 * 256) >> 8
// = 110.
constexpr std::array<std::array<int, 2>, 7> kCoef = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

int Clamp16(int v) {
    return std::clamp(v, -32768, 32767);
}

// One channel's decoder state, shared by the encoder so both stay in step.
struct State {
    int coef1 = 256, coef2 = 0;
    int delta = 16;
    int s1 = 0, s2 = 0; // newest and previous output

    int Predict() const { return (s1 * coef1 + s2 * coef2) >> 8; }
    int Apply(int nibble) { // nibble as signed -8..7
        const int out = Clamp16(Predict() + nibble * delta);
        delta = std::max(16, (kAdapt[static_cast<std::size_t>(nibble & 15)] * delta) >> 8);
        s2 = s1;
        s1 = out;
        return out;
    }
    int Choose(int target) const {
        const int err = target - Predict();
        // Round to the nearest step.
        int n = err >= 0 ? (err + delta / 2) / delta : -((-err + delta / 2) / delta);
        return std::clamp(n, -8, 7);
    }
};

struct ChannelPlan {
    int predictor = 0;
    int delta = 16;
    std::vector<int> nibbles;
    double error = std::numeric_limits<double>::max();
};

// Encodes one channel of one block with every predictor and a range of first step sizes, and
// keeps the one whose decoded output lies closest to the input.
ChannelPlan PlanChannel(const std::vector<int>& x) {
    ChannelPlan best;
    for (int p = 0; p < 7; ++p) {
        for (int d : {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048}) {
            State st;
            st.coef1 = kCoef[static_cast<std::size_t>(p)][0];
            st.coef2 = kCoef[static_cast<std::size_t>(p)][1];
            st.delta = d;
            st.s2 = x[0];
            st.s1 = x.size() > 1 ? x[1] : x[0];
            ChannelPlan plan;
            plan.predictor = p;
            plan.delta = d;
            plan.error = 0;
            for (std::size_t i = 2; i < x.size(); ++i) {
                const int n = st.Choose(x[i]);
                const int out = st.Apply(n);
                plan.nibbles.push_back(n);
                const double e = out - x[i];
                plan.error += e * e;
            }
            if (plan.error < best.error) {
                best = std::move(plan);
            }
        }
    }
    return best;
}

// The block header (predictor, first step, second and first sample of each channel) and the
// nibbles, interleaving the channels, high nibble first.
void PutBlock(Bytes& data, const std::vector<ChannelPlan>& plans,
              const std::vector<std::vector<int>>& firsts, std::size_t n) {
    const std::size_t ch = plans.size();
    for (std::size_t c = 0; c < ch; ++c) {
        data.push_back(static_cast<std::uint8_t>(plans[c].predictor));
    }
    for (std::size_t c = 0; c < ch; ++c) {
        Put16(data, plans[c].delta);
    }
    for (std::size_t c = 0; c < ch; ++c) {
        Put16(data, firsts[c][1]);
    }
    for (std::size_t c = 0; c < ch; ++c) {
        Put16(data, firsts[c][0]);
    }
    std::vector<int> stream;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        for (std::size_t c = 0; c < ch; ++c) {
            stream.push_back(plans[c].nibbles[i]);
        }
    }
    if (stream.size() % 2 != 0) {
        stream.push_back(0);
    }
    for (std::size_t i = 0; i < stream.size(); i += 2) {
        data.push_back(static_cast<std::uint8_t>(((stream[i] & 15) << 4) | (stream[i + 1] & 15)));
    }
}

// Encodes the n frames from `start` as one block.
void EncodeBlock(Bytes& data, const std::vector<std::int16_t>& interleaved, std::size_t ch,
                 std::size_t start, std::size_t n) {
    std::vector<ChannelPlan> plans;
    std::vector<std::vector<int>> firsts;
    for (std::size_t c = 0; c < ch; ++c) {
        std::vector<int> x(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = interleaved[(start + i) * ch + c];
        }
        plans.push_back(PlanChannel(x));
        firsts.push_back({x[0], n > 1 ? x[1] : x[0]});
    }
    PutBlock(data, plans, firsts, n);
}

// "RIFF", its size (patched when the file is whole), "WAVE", and the "fmt " chunk's start.
void PutRiffStart(Bytes& out, std::size_t fmtSize) {
    PutText(out, "RIFF");
    Put32(out, 0);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(fmtSize));
}

struct AdpcmLayout {
    int channels, rate, blockAlign, perBlock;
};

void PutAdpcmFormat(Bytes& out, const AdpcmLayout& layout, std::size_t frames) {
    PutRiffStart(out, kMsAdpcmFormatBytes);
    Put16(out, 2);
    Put16(out, layout.channels);
    Put32(out, static_cast<std::uint32_t>(layout.rate));
    Put32(out, static_cast<std::uint32_t>(static_cast<long long>(layout.rate) * layout.blockAlign /
                                          layout.perBlock));
    Put16(out, layout.blockAlign);
    Put16(out, 4);
    Put16(out, 32); // extra bytes that follow
    Put16(out, layout.perBlock);
    Put16(out, 7);
    for (const auto& c : kCoef) {
        Put16(out, c[0]);
        Put16(out, c[1]);
    }
    PutText(out, "fact");
    Put32(out, 4);
    Put32(out, static_cast<std::uint32_t>(frames));
}

int Read16(const std::uint8_t* p) {
    return static_cast<int>(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
}

// Each channel's decoder as a block's header sets it.
std::vector<State> ReadBlockHeader(const std::uint8_t* b, std::size_t ch) {
    std::vector<State> st(ch);
    for (std::size_t c = 0; c < ch; ++c) {
        const auto& k = kCoef[std::min<std::size_t>(b[c], 6)];
        st[c].coef1 = k[0];
        st[c].coef2 = k[1];
        st[c].delta = Read16(b + ch + 2 * c);
        st[c].s1 = Read16(b + 3 * ch + 2 * c);
        st[c].s2 = Read16(b + 5 * ch + 2 * c);
    }
    return st;
}

// One block of `size` bytes: the two samples of its header, then a sample a nibble.
void DecodeBlock(std::vector<std::int16_t>& out, const std::uint8_t* b, std::size_t size,
                 std::size_t ch) {
    std::vector<State> st = ReadBlockHeader(b, ch);
    for (std::size_t c = 0; c < ch; ++c) {
        out.push_back(static_cast<std::int16_t>(st[c].s2));
    }
    for (std::size_t c = 0; c < ch; ++c) {
        out.push_back(static_cast<std::int16_t>(st[c].s1));
    }
    std::size_t c = 0;
    for (std::size_t i = 7 * ch; i < size; ++i) {
        for (int shift : {4, 0}) {
            int n = (b[i] >> shift) & 15;
            if (n >= 8) {
                n -= 16;
            }
            out.push_back(static_cast<std::int16_t>(st[c].Apply(n)));
            c = (c + 1) % ch;
        }
    }
}

} // namespace

std::vector<std::uint8_t> EncodePcmWave(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> out;
    PutRiffStart(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples) {
        Put16(out, s);
    }
    Patch32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

std::vector<std::uint8_t> EncodeMsAdpcmWave(const std::vector<std::int16_t>& interleaved,
                                            int channels, int rate, int blockAlign) {
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    const int perBlock = (blockAlign - 7 * channels) * 8 / (4 * channels) + 2;
    Bytes data;
    for (std::size_t start = 0; start < frames; start += static_cast<std::size_t>(perBlock)) {
        EncodeBlock(data, interleaved, ch, start,
                    std::min(frames - start, static_cast<std::size_t>(perBlock)));
    }
    std::vector<std::uint8_t> out;
    PutAdpcmFormat(out, {channels, rate, blockAlign, perBlock}, frames);
    PutText(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // No pad byte after an odd-sized data chunk: it is the last chunk, and GStreamer's WAVE
    // parser gives up on a lone byte at the end of the file.
    out.insert(out.end(), data.begin(), data.end());
    Patch32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

std::vector<std::int16_t> DecodeMsAdpcm(const std::uint8_t* data, std::size_t size, int channels,
                                        int blockAlign, std::size_t frames) {
    const auto ch = static_cast<std::size_t>(channels);
    std::vector<std::int16_t> out;
    for (std::size_t pos = 0; pos < size && out.size() < frames * ch;
         pos += static_cast<std::size_t>(blockAlign)) {
        DecodeBlock(out, data + pos, std::min(size - pos, static_cast<std::size_t>(blockAlign)),
                    ch);
    }
    out.resize(std::min(out.size(), frames * ch));
    return out;
}

} // namespace art
