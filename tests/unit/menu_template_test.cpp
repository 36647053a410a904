// SPDX-License-Identifier: MIT
// How a menu item's text becomes the label GTK shows: its mnemonic and its shortcut.

#include "framework/menu_template.h"

#include <gtest/gtest.h>
#include <string_view>

namespace marrowbay {
namespace {

// A single '&' becomes GTK's '_' marker, "&&" collapses to one plain '&', and a real '_' is
// doubled so that GTK does not take it for a marker. A trailing '&' marks nothing and is dropped.
// Text after the tab is the shortcut, so "\tF6" gives an empty label.
TEST(MenuText, SplitsMnemonicAndShortcut) {
    struct Case {
        std::string_view text;
        std::string_view label;
        std::string_view shortcut;
    };
    const Case cases[] = {
        {"&Start New Game\tCtrl+N", "_Start New Game", "Ctrl+N"},
        {"E&xit", "E_xit", ""},
        {"&About Marrowbay...", "_About Marrowbay...", ""},
        {"Other Games", "Other Games", ""},
        {"Fish && Chips", "Fish & Chips", ""},
        {"snake_case", "snake__case", ""},
        {"dangling&", "dangling", ""},
        {"\tF6", "", "F6"},
    };
    for (const Case& c : cases) {
        const MenuLabel label = SplitMenuText(c.text);
        EXPECT_EQ(label.mnemonicLabel, c.label) << c.text;
        EXPECT_EQ(label.shortcutText, c.shortcut) << c.text;
    }
}

} // namespace
} // namespace marrowbay
