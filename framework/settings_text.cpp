// SPDX-License-Identifier: MIT
// Settings, the text format (settings_text.h).

#include "framework/settings_text.h"

#include "framework/ascii_case.h"

#include <algorithm>
#include <unordered_map>

namespace marrowbay {

namespace {

// Turns settings text into a model of sections and lines and back again. ParseSettingsText cuts
// the text at line feeds and hands each line to a SettingsParser, which files it under the section
// last opened or among the leading lines. SettingsToText walks the model in that same order, so
// kept lines return to their places. The two directions depend on shared rules: the writable
// checks refuse names and values the parser would read differently, and escaping undoes what
// unescaping does. Lookups by section name go through Find, which ignores ASCII case.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips only spaces and tabs, so a carriage return inside the text survives. The result is a view
// into the caller's characters and lives no longer than they do.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A value is never blank, even with an empty text field, so this can be used to look past spacing
// without skipping over settings.
bool IsBlankLine(const SettingsLine& line) {
    return !line.isValue && Trim(line.text).empty();
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length of 2 is needed: built from the literal alone, the view would end at the
    // NUL and search for the line feed only.
    return text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos;
}

// The name in double quotes. Built by appending: GCC 12 at -O3 warns of an overlap that cannot
// happen inside `"\"" + std::string(name)`.
std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    quoted += name;
    quoted += '"';
    return quoted;
}

} // namespace

bool IsWritableSectionName(std::string_view name) {
    // Written as "[name]" and read back trimmed.
    return !HasLineBreakOrNul(name) && Trim(name) == name;
}

bool IsWritableValueName(std::string_view name) {
    // Written as "name=", read up to the first '=' and trimmed; a line that starts like a comment
    // or a section is not a value.
    return !name.empty() && !HasLineBreakOrNul(name) && Trim(name) == name &&
           name.find('=') == std::string_view::npos && name.front() != '#' && name.front() != ';' &&
           name.front() != '[';
}

bool IsWritableValue(std::string_view value) {
    // Every line break is escaped; a NUL byte would make the file look like none of ours.
    return value.find('\0') == std::string_view::npos;
}

// Works left to right, consuming two characters per known escape. A backslash at the very end has
// nothing to pair with and is copied as it is.
std::string UnescapeSettingsValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            // Continues the for loop, bypassing the extra ++i below. For C:\data the backslash is
            // emitted here and the next pass copies the d, giving C:\data again.
            continue; // the next character is read as itself
        }
        // Steps over the escape letter; the loop's own increment then moves past it.
        ++i;
    }
    return out;
}

// Backslashes are doubled so that text which merely looks like an escape survives: a backslash
// followed by n is written as two backslashes and n, not read back as a line feed. Only the first
// of several leading spaces needs \s, since the parser stops trimming at its backslash.
std::string EscapeSettingsValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (value[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case ' ':
            out += i == 0 ? "\\s" : " "; // a leading space would be trimmed away when read
            break;
        default:
            out += value[i];
        }
    }
    return out;
}

SettingsSection* SettingsModel::Find(std::string_view name) {
    const auto found = std::find_if(sections_.begin(), sections_.end(), [&](const auto& section) {
        return EqualsIgnoringAsciiCase(section.name, name);
    });
    return found == sections_.end() ? nullptr : &*found;
}

// The cast only lets both overloads share one search; Find changes nothing, and the pointer goes
// out as const again.
const SettingsSection* SettingsModel::FindSection(std::string_view name) const {
    return const_cast<SettingsModel*>(this)->Find(name);
}

// The lookup comes before the name check, so an existing section keeps its spelling. The returned
// pointer is into sections_ and may dangle once another section is added or one is removed.
SettingsSection* SettingsModel::EnsureSection(std::string_view name) {
    if (SettingsSection* existing = Find(name)) {
        return existing;
    }
    if (!IsWritableSectionName(name)) {
        return nullptr;
    }
    sections_.push_back(SettingsSection{std::string(name), {}});
    return &sections_.back();
}

// Returns a copy, and tells a missing value (nullopt) from one stored as an empty string.
std::optional<std::string> SettingsModel::GetValue(std::string_view section,
                                                   std::string_view key) const {
    if (const SettingsSection* found = FindSection(section)) {
        for (const SettingsLine& line : found->lines) {
            if (line.isValue && EqualsIgnoringAsciiCase(line.key, key)) {
                return line.value;
            }
        }
    }
    return std::nullopt;
}

Result<> SettingsModel::SetValue(std::string_view section, std::string_view key,
                                 std::string_view value) {
    if (!IsWritableValueName(key)) {
        return Error{Quoted(key) + " cannot be written as a value name"};
    }
    if (!IsWritableValue(value)) {
        return Error{"the value of " + Quoted(key) + " holds a NUL byte"};
    }
    SettingsSection* target = EnsureSection(section);
    if (target == nullptr) {
        return Error{Quoted(section) + " cannot be written as a section name"};
    }
    auto& lines = target->lines;
    auto isKey = [&](const SettingsLine& line) {
        return line.isValue && EqualsIgnoringAsciiCase(line.key, key);
    };
    const auto first = std::find_if(lines.begin(), lines.end(), isKey);
    if (first != lines.end()) {
        first->value = std::string(value); // the name keeps the spelling it had
        lines.erase(std::remove_if(std::next(first), lines.end(), isKey), lines.end());
        return {};
    }
    // After the last line that is not blank, so that blank lines stay where they part sections.
    auto at = lines.end();
    while (at != lines.begin() && IsBlankLine(*std::prev(at))) {
        --at;
    }
    lines.insert(at, SettingsLine{true, std::string(key), std::string(value), {}});
    return {};
}

void SettingsModel::RemoveValues(std::string_view section) {
    SettingsSection* found = Find(section);
    if (found == nullptr) {
        return;
    }
    auto& lines = found->lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const SettingsLine& line) { return line.isValue; }),
                lines.end());
    // Also true when no lines remain at all, so a section that held only values disappears. A
    // single comment or line not understood keeps it.
    if (std::all_of(lines.begin(), lines.end(), IsBlankLine)) {
        sections_.erase(sections_.begin() + (found - sections_.data()));
    }
}

struct SettingsParser {
    SettingsParse result;
    SettingsSection* current = nullptr;
    // Each section's place by its name in lower case: a file of many sections is read in time
    // linear in its size, not in the square of the number of sections.
    std::unordered_map<std::string, std::size_t> sectionAt;

    static std::string Folded(std::string_view name) {
        std::string folded(name);
        std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
        return folded;
    }

    // Takes the untrimmed line so that indentation is written back too. Comments and blanks count
    // as understood and do not add to skippedLines, which helps decide whether the text is
    // foreign.
    void Keep(std::string_view line, bool understood) {
        if (!understood) {
            ++result.skippedLines;
        }
        if (current != nullptr) {
            current->lines.push_back(SettingsLine{false, {}, {}, std::string(line)});
        } else {
            result.model.leading_.emplace_back(line);
        }
    }

    void Line(std::string_view line) {
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') {
            Keep(line, true);
            return;
        }
        if (trimmed.front() == '[') {
            if (trimmed.size() < 2 || trimmed.back() != ']') {
                Keep(line, false);
                return;
            }
            const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
            auto& sections = result.model.sections_;
            const auto [at, added] = sectionAt.try_emplace(Folded(name), sections.size());
            if (added) {
                sections.push_back(SettingsSection{std::string(name), {}});
            }
            current = &sections[at->second];
            return;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos || current == nullptr) {
            Keep(line, false);
            return;
        }
        const std::string_view key = Trim(trimmed.substr(0, equals));
        if (key.empty()) {
            Keep(line, false);
            return;
        }
        // The value runs to the line's end: its trailing blanks are part of it.
        std::string_view raw = line.substr(line.find('=') + 1);
        while (!raw.empty() && IsBlank(raw.front())) {
            raw.remove_prefix(1);
        }
        current->lines.push_back(
            SettingsLine{true, std::string(key), UnescapeSettingsValue(raw), {}});
    }
};

SettingsParse ParseSettingsText(std::string_view text) {
    SettingsParser parser;
    const bool hasNul = text.find('\0') != std::string_view::npos;
    // Has to happen before the first line is parsed, or a header behind the mark would not start
    // with a bracket. The mark is not stored, so it is not written back.
    while (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        parser.Line(text.substr(0, end));
        // A last line without a line feed is still parsed, while a final line feed does not
        // produce an extra blank line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    SettingsParse& result = parser.result;
    // Empty text or comments alone are not foreign, as nothing was skipped. A lone a=1 is foreign,
    // but the same line followed by [S] is not.
    result.foreign = hasNul || (result.model.Sections().empty() && result.skippedLines > 0);
    // The move is needed because result is a reference to a member; a plain return would copy the
    // whole model.
    return std::move(result);
}

// Ends every line with a line feed, including the last. Names are written unchecked, relying on
// the model having accepted or parsed them.
std::string SettingsToText(const SettingsModel& model) {
    std::string text;
    for (const std::string& line : model.Leading()) {
        text += line;
        text += '\n';
    }
    for (const SettingsSection& section : model.Sections()) {
        text += '[';
        text += section.name;
        text += "]\n";
        for (const SettingsLine& line : section.lines) {
            if (line.isValue) {
                text += line.key;
                text += '=';
                text += EscapeSettingsValue(line.value);
            } else {
                text += line.text;
            }
            text += '\n';
        }
    }
    return text;
}

} // namespace marrowbay
