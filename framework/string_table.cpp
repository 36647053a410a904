// SPDX-License-Identifier: MIT

#include "framework/string_table.h"

#include <algorithm>

namespace marrowbay {

std::optional<std::string_view> StringTable::Find(unsigned id) const {
    const auto it = std::ranges::find(entries_, id, &StringEntry::id);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    return it->text;
}

std::string_view StringTable::Prompt(unsigned id) const {
    return SubString(Find(id).value_or(""), 0);
}

std::string_view SubString(std::string_view text, unsigned index) {
    // With "a\nb\nc" and index 1, "a\n" is dropped and "b" returned; index 3 runs out of newlines
    // and gives an empty view.
    for (; index > 0; --index) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

} // namespace marrowbay
