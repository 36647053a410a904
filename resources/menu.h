// SPDX-License-Identifier: MIT

#pragma once

#include "framework/menu_template.h"

namespace marrowbay {

// Menu IDR_MAINFRAME, the main frame's menu bar.
extern const MenuTemplate kMainMenu;

} // namespace marrowbay
