// SPDX-License-Identifier: MIT

#pragma once

// Menu templates: a menu bar of popups, each a list of items with texts and command ids, written
// the classic way ("&" before the mnemonic letter, "\t" before the shortcut text). Display-free.

#include <span>
#include <string>
#include <string_view>

namespace marrowbay {

struct MenuItemTemplate {
    std::string_view text;
    unsigned command;
};

struct PopupTemplate {
    std::string_view text;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    unsigned id;
    std::span<const PopupTemplate> popups;
};

struct MenuLabel {
    std::string mnemonicLabel; // GTK's form: "_" before the mnemonic letter, a literal "_" doubled
    std::string shortcutText;  // what follows the "\t", shown at the right; may be empty
};

// "&&" is a literal "&"; a lone "&" marks the next character as the mnemonic.
MenuLabel SplitMenuText(std::string_view text);

} // namespace marrowbay
