// SPDX-License-Identifier: MIT
// RIFF WAVE writers: 16-bit PCM, and Microsoft ADPCM (format 2) with our own encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

// Mono 16-bit PCM.
std::vector<std::uint8_t> EncodePcmWave(const std::vector<std::int16_t>& samples, int rate);

// Interleaved stereo (left, right, left, ...) as Microsoft ADPCM, 4 bits a sample, blocks of
// `blockAlign` bytes; the last block holds only the frames that are left.
std::vector<std::uint8_t> EncodeMsAdpcmWave(const std::vector<std::int16_t>& interleaved,
                                            int channels, int rate, int blockAlign);

// The size of the "fmt " chunk EncodeMsAdpcmWave writes, and where its sound data starts: after
// the RIFF header, that chunk, the "fact" chunk and the "data" chunk's header.
inline constexpr std::size_t kMsAdpcmFormatBytes = 50;
inline constexpr std::size_t kMsAdpcmDataOffset = 12 + (8 + kMsAdpcmFormatBytes) + 12 + 8;

// Decodes what EncodeMsAdpcmWave wrote (the data chunk only), so the tool can check its own work.
std::vector<std::int16_t> DecodeMsAdpcm(const std::uint8_t* data, std::size_t size, int channels,
                                        int blockAlign, std::size_t frames);

} // namespace art
