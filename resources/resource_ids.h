// SPDX-License-Identifier: MIT

#pragma once

// The program's own resource ids; the framework's standard ids are in framework/command_ids.h.

namespace marrowbay {

// Menu, accelerator table, icon and document string of the main frame.
inline constexpr unsigned IDR_MAINFRAME = 128;
// "Other Games" > "Marrowbay": no handler anywhere, so always grayed.
inline constexpr unsigned ID_OTHER_GAMES_MARROWBAY = 130;
// The about box's dialog template.
inline constexpr unsigned IDD_ABOUTBOX = 100;
// The splash picture.
inline constexpr unsigned IDB_SPLASH = 102;

} // namespace marrowbay
