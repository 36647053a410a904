// SPDX-License-Identifier: MIT

#include "resources/accelerators.h"

#include "framework/command_ids.h"
#include "resources/resource_ids.h"

#include <array>

namespace marrowbay {

namespace {

// Undo, cut, copy and paste have two keys each, so a command id does not identify one entry.
constexpr std::array<Accelerator, 13> kEntries{{
    {{'N', MOD_CONTROL}, ID_FILE_NEW},
    {{'O', MOD_CONTROL}, ID_FILE_OPEN},
    {{'S', MOD_CONTROL}, ID_FILE_SAVE},
    {{'Z', MOD_CONTROL}, ID_EDIT_UNDO},
    {{'X', MOD_CONTROL}, ID_EDIT_CUT},
    {{'C', MOD_CONTROL}, ID_EDIT_COPY},
    {{'V', MOD_CONTROL}, ID_EDIT_PASTE},
    {{VK_BACK, MOD_ALT}, ID_EDIT_UNDO},
    {{VK_DELETE, MOD_SHIFT}, ID_EDIT_CUT},
    {{VK_INSERT, MOD_CONTROL}, ID_EDIT_COPY},
    {{VK_INSERT, MOD_SHIFT}, ID_EDIT_PASTE},
    {{VK_F6, MOD_NONE}, ID_NEXT_PANE},
    {{VK_F6, MOD_SHIFT}, ID_PREV_PANE},
}};

} // namespace

// constinit rules out initialisation at run time, so other static initialisers can rely on it.
constinit const AcceleratorTable kMainAccelerators{IDR_MAINFRAME, kEntries};

} // namespace marrowbay
