// SPDX-License-Identifier: MIT

#pragma once

// Settings, the text format: the settings file's text and what it holds, sections of named values,
// read tolerantly and written so that what is written reads back the same. Pure C++: no GLib, no
// display.
//
// The text is an INI file: "[Section]" lines, "Name=value" lines, comments ("#" or ";") and blank
// lines. Reading never gives up on a line it cannot use: such a line is kept as it stands and
// written back in its place. Section and value names compare without regard to letter case, as
// registry names do; sections whose names differ only in case are one section. A carriage return
// before a line's end is not part of the line. Values are stored with GKeyFile's escapes (\s for a
// leading space, \n, \t, \r, \\), so that any path, whatever its bytes, fits on one line.

#include "framework/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowbay {

// The largest settings text that is read; a bigger file is not a settings file of ours. The writer
// never produces more.
inline constexpr std::size_t kMaxSettingsTextSize = std::size_t{1} << 20;

// A line of a section: a value, or a line kept as it stands (comment, blank, not understood).
struct SettingsLine {
    bool isValue = false;
    std::string key;   // a value's name
    std::string value; // a value's text, escapes resolved
    std::string text;  // a kept line, without its line end
    bool operator==(const SettingsLine&) const = default;
};

struct SettingsSection {
    std::string name;
    std::vector<SettingsLine> lines;
    bool operator==(const SettingsSection&) const = default;
};

class SettingsModel {
  public:
    // Lines before the first section, kept as they stand.
    const std::vector<std::string>& Leading() const { return leading_; }
    const std::vector<SettingsSection>& Sections() const { return sections_; }

    const SettingsSection* FindSection(std::string_view name) const;
    // The section, added at the end when missing; nullptr when the name cannot be written.
    SettingsSection* EnsureSection(std::string_view name);
    // The first value of that name in that section.
    std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;
    // Sets the value (the first of that name; any later one of the same name goes), adding the
    // section and the value when missing. An error, changing nothing, when the section name, the
    // value name or the value cannot be written so as to read back the same.
    Result<> SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes the section's values. Its comments and the lines that were not understood stay (they
    // are not ours to drop); a section left with only blank lines goes too.
    void RemoveValues(std::string_view section);

    bool operator==(const SettingsModel&) const = default;

  private:
    friend struct SettingsParser;
    SettingsSection* Find(std::string_view name);

    std::vector<std::string> leading_;
    std::vector<SettingsSection> sections_;
};

struct SettingsParse {
    SettingsModel model;
    // Lines kept but not understood (a value outside any section counts too).
    std::size_t skippedLines = 0;
    // Not a settings text at all: it holds NUL bytes, or lines that are not understood and no
    // section. Its model is then of no use to the program.
    bool foreign = false;
};

SettingsParse ParseSettingsText(std::string_view text);
// For any model that ParseSettingsText or the model's own calls made:
// ParseSettingsText(SettingsToText(m)).model == m.
std::string SettingsToText(const SettingsModel& model);

// What the writer can write so that it reads back the same.
bool IsWritableSectionName(std::string_view name);
bool IsWritableValueName(std::string_view name);
bool IsWritableValue(std::string_view value);

// GKeyFile's escapes resolved; an unknown escape stands for itself, backslash included, so that a
// hand-written path with a backslash reads as it was written.
std::string UnescapeSettingsValue(std::string_view raw);
std::string EscapeSettingsValue(std::string_view value);

} // namespace marrowbay
