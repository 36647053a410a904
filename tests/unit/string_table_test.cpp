// SPDX-License-Identifier: MIT

#include "framework/command_ids.h"
#include "framework/menu_template.h"
#include "resources/menu.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

#include <gtest/gtest.h>
#include <string_view>

namespace marrowbay {
namespace {

// An id without a text gives an empty prompt, so Prompt alone can't tell a missing entry from an
// empty one; Find can.
TEST(StringTable, PromptIsTheTextBeforeTheFirstNewline) {
    const std::pair<unsigned, std::string_view> cases[] = {
        {ID_FILE_NEW, "Create a new document"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {ID_APP_ABOUT, "Display program information, version number and copyright"},
        {ID_OTHER_GAMES_MARROWBAY, "Shows Game Marrowbay"}, // no "\n": the whole text
        {IDR_MAINFRAME, "Marrowbay"},
        {ID_EDIT_COPY, ""}, // not in the table
        {0, ""},
    };
    for (const auto& [id, prompt] : cases) {
        EXPECT_EQ(kStringTable.Prompt(id), prompt) << id;
    }
}

TEST(StringTable, FindsWholeTextsAndNothingElse) {
    EXPECT_EQ(kStringTable.Find(AFX_IDS_APP_TITLE), "Marrowbay");
    EXPECT_EQ(kStringTable.Find(AFX_IDS_IDLEMESSAGE), "Ready");
    EXPECT_EQ(kStringTable.Find(ID_FILE_NEW), "Create a new document\nNew");
    EXPECT_EQ(kStringTable.Find(AFX_IDP_FAILED_TO_CREATE_DOC), "Failed to create empty document.");
    EXPECT_EQ(kStringTable.Find(AFX_IDS_UNTITLED), "Untitled");
    EXPECT_EQ(kStringTable.Find(ID_INDICATOR_SCRL), "SCRL");
    EXPECT_EQ(kStringTable.Find(ID_FILE_OPEN), std::nullopt);
    EXPECT_EQ(kStringTable.Find(12345), std::nullopt);
}

TEST(StringTable, DocumentStringFields) {
    // If the entry were missing, the empty fallback would make the field comparisons fail instead
    // of throwing.
    const std::string_view docString = kStringTable.Find(IDR_MAINFRAME).value_or("");
    const std::string_view fields[] = {
        "Marrowbay", "", "Marrow", "", "", "Marrowbay.Document", "Marrow Document",
    };
    for (unsigned i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(SubString(docString, i), fields[i]) << i;
    }
    // Past the last field the result is empty, just as for an empty field: "one" has no field 1,
    // while "a\n" has an empty one.
    EXPECT_EQ(SubString(docString, 7), "");
    EXPECT_EQ(SubString("", 0), "");
    EXPECT_EQ(SubString("one", 1), "");
    EXPECT_EQ(SubString("a\n", 1), "");
}

TEST(StringTable, EveryMenuItemAndIndicatorHasItsText) {
    for (const PopupTemplate& popup : kMainMenu.popups) {
        for (const MenuItemTemplate& item : popup.items) {
            // Stricter than Find: a text that starts with a newline would fail here too. A new
            // menu item needs a prompt in the table.
            EXPECT_FALSE(kStringTable.Prompt(item.command).empty()) << item.text;
        }
    }
    for (unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        EXPECT_TRUE(kStringTable.Find(id).has_value()) << id;
    }
}

} // namespace
} // namespace marrowbay
