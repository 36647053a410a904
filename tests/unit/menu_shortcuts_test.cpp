// SPDX-License-Identifier: MIT
// A menu item's shortcut text and its menu's accelerator table say the same thing twice: the
// text is what the player reads, the table is what the keys do. This holds them together.
#include "framework/accelerator.h"
#include "framework/menu_template.h"
#include "resources/program_resources.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace marrowbay {
namespace {

TEST(MenuShortcuts, EveryShortcutTextRunsItsItemsCommand) {
    const ResourceSet& resources = ProgramResources();
    ASSERT_FALSE(resources.menus.empty());
    for (const MenuTemplate& menu : resources.menus) {
        const AcceleratorTable* keys = resources.FindAccelerators(menu.id);
        ASSERT_NE(keys, nullptr) << "menu " << menu.id << " has no accelerator table";
        for (const PopupTemplate& popup : menu.popups) {
            for (const MenuItemTemplate& item : popup.items) {
                const std::string shortcut = SplitMenuText(item.text).shortcutText;
                const bool hasKey = std::ranges::any_of(
                    keys->entries, [&](const Accelerator& a) { return a.command == item.command; });
                // An item whose command has a key shows it, so the player can learn it.
                EXPECT_EQ(!shortcut.empty(), hasKey) << '"' << item.text << '"';
                if (shortcut.empty()) {
                    continue;
                }
                const auto stroke = ParseShortcutText(shortcut);
                ASSERT_TRUE(stroke) << '"' << item.text << "\" names no key";
                EXPECT_EQ(MatchAccelerator(keys->entries, *stroke), item.command)
                    << '"' << item.text << "\" shows a key that runs another command";
            }
        }
    }
}

} // namespace
} // namespace marrowbay
