// SPDX-License-Identifier: MIT

#pragma once

// The program's trace lines (MARROWBAY_TRACE=1) read by their kind, from the table the program
// writes them by.

#include "framework/trace.h"

#include <string>
#include <string_view>

namespace marrowbay::testing {

// What a line of the kind starts with: its words, and the space before the text when it has one.
inline std::string TracePrefix(TraceKind kind) {
    const TraceKindEntry& entry = TraceKindOf(kind);
    return std::string(entry.words) + (entry.text.empty() ? "" : " ");
}

inline bool IsTraceLine(std::string_view line, TraceKind kind) {
    const TraceKindEntry& entry = TraceKindOf(kind);
    return entry.text.empty() ? line == entry.words : line.starts_with(TracePrefix(kind));
}

// The text of a line of the kind, after its words; empty for a line of another kind.
inline std::string TraceText(std::string_view line, TraceKind kind) {
    return IsTraceLine(line, kind) ? std::string(line.substr(TracePrefix(kind).size())) : "";
}

} // namespace marrowbay::testing
