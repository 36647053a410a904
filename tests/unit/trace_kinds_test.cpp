// SPDX-License-Identifier: MIT
// The README's list of trace lines is the players' and testers' copy of the kinds the program
// declares; it must name every kind, in its form, and no other line.
#include "framework/trace.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace marrowbay {
namespace {

std::string Form(const TraceKindEntry& entry) {
    std::string form(entry.words);
    if (!entry.text.empty()) {
        form += ' ';
        form += entry.text;
    }
    return form;
}

std::string FirstWord(std::string_view text) {
    return std::string(text.substr(0, text.find(' ')));
}

// The texts in backticks of the README's section on the trace switch.
std::set<std::string> DocumentedTexts() {
    const char* source = std::getenv("MARROWBAY_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/README.md");
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string readme = whole.str();
    const std::string heading = "## For tests: the trace switch";
    const std::size_t start = readme.find(heading);
    if (start == std::string::npos) {
        return {};
    }
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::set<std::string> texts;
    for (std::size_t open = section.find('`'); open != std::string::npos;) {
        const std::size_t close = section.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        texts.insert(section.substr(open + 1, close - open - 1));
        open = section.find('`', close + 1);
    }
    return texts;
}

TEST(TraceKinds, TheReadmeListsEachKindInItsForm) {
    const std::set<std::string> documented = DocumentedTexts();
    ASSERT_FALSE(documented.empty()) << "README.md has no section on the trace switch";
    for (const TraceKindEntry& entry : kTraceKinds) {
        EXPECT_TRUE(documented.contains(Form(entry))) << "README.md lacks `" << Form(entry) << '`';
    }
    // A text that starts as a kind does is meant as a line of the trace: it must be one.
    for (const std::string& text : documented) {
        const bool startsAsKind = std::ranges::any_of(kTraceKinds, [&](const TraceKindEntry& e) {
            return FirstWord(e.words) == FirstWord(text);
        });
        const bool isForm = std::ranges::any_of(
            kTraceKinds, [&](const TraceKindEntry& e) { return Form(e) == text; });
        EXPECT_TRUE(!startsAsKind || isForm) << "README.md names `" << text << "`, no kind's form";
    }
}

TEST(TraceKinds, EachKindHasItsOwnWords) {
    std::set<std::string_view> words;
    for (const TraceKindEntry& entry : kTraceKinds) {
        EXPECT_TRUE(words.insert(entry.words).second) << entry.words;
        EXPECT_EQ(entry.words.find('\n'), std::string_view::npos) << entry.words;
    }
}

} // namespace
} // namespace marrowbay
