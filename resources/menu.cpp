// SPDX-License-Identifier: MIT

#include "resources/menu.h"

#include "framework/command_ids.h"
#include "resources/resource_ids.h"

#include <array>

namespace marrowbay {

namespace {

// The ampersand precedes the mnemonic letter; the tab sets off the shortcut's text.
constexpr std::array<MenuItemTemplate, 2> kFile{{
    {"&Start New Game\tCtrl+N", ID_FILE_NEW},
    {"E&xit", ID_APP_EXIT},
}};
constexpr std::array<MenuItemTemplate, 1> kView{{{"&Status Bar", ID_VIEW_STATUS_BAR}}};
constexpr std::array<MenuItemTemplate, 1> kHelp{{{"&About Marrowbay...", ID_APP_ABOUT}}};
constexpr std::array<MenuItemTemplate, 1> kOtherGames{{{"Marrowbay", ID_OTHER_GAMES_MARROWBAY}}};

constexpr std::array<PopupTemplate, 4> kPopups{{
    {"&File", kFile},
    {"&View", kView},
    {"&Help", kHelp},
    {"Other Games", kOtherGames},
}};

} // namespace

// Initialized at compile time, so other static initializers can read it.
constinit const MenuTemplate kMainMenu{IDR_MAINFRAME, kPopups};

} // namespace marrowbay
