// SPDX-License-Identifier: MIT

#include "framework/trace.h"

#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <string>

namespace marrowbay {

bool TraceEnabled() {
    // Read once, at the first call; changing the variable later has no effect on this run.
    static const bool enabled = [] {
        const char* value = std::getenv("MARROWBAY_TRACE");
        return value != nullptr && *value != '\0';
    }();
    return enabled;
}

void TraceLine(TraceKind kind, std::string_view text) {
    if (!TraceEnabled()) {
        return;
    }
    const TraceKindEntry& entry = TraceKindOf(kind);
    std::string line(entry.words);
    if (!entry.text.empty()) {
        line += ' ';
    } else {
        text = {};
    }
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

void DebugLine(std::string_view line) {
    const std::string copy(line);
    g_log("Marrowbay", G_LOG_LEVEL_DEBUG, "%s", copy.c_str());
}

} // namespace marrowbay
