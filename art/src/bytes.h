// SPDX-License-Identifier: MIT
// Little-endian byte writing shared by the file writers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

inline void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
}

inline void Patch32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
    }
}

// Text as its ASCII bytes, without a terminator ("RIFF", "GIF89a", "NETSCAPE2.0").
// Byte by byte: GCC 12 at -O3 takes a range insert of a few chars for an overflow.
inline void PutText(Bytes& out, std::string_view text) {
    for (const char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

} // namespace art
