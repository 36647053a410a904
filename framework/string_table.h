// SPDX-License-Identifier: MIT

#pragma once

// A string table: texts by number, as the program's resources carry them. Display-free.

#include <optional>
#include <span>
#include <string_view>

namespace marrowbay {

struct StringEntry {
    unsigned id;
    std::string_view text;
};

class StringTable {
  public:
    constexpr explicit StringTable(std::span<const StringEntry> entries) : entries_(entries) {}

    // The whole text; nullopt when the table has no such string.
    std::optional<std::string_view> Find(unsigned id) const;

    // The status-bar prompt of a command: its text up to the first "\n"; empty when there is none.
    std::string_view Prompt(unsigned id) const;

  private:
    std::span<const StringEntry> entries_;
};

// Field index (counted from 0) of a "\n"-separated text such as a document string; empty when
// the text has fewer fields.
std::string_view SubString(std::string_view text, unsigned index);

} // namespace marrowbay
