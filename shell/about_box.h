// SPDX-License-Identifier: MIT

#pragma once

// Help > About: the application icon, the program's name and version and the maker's line, from
// dialog template IDD_ABOUTBOX, closed with OK, Enter, Escape or the close box. Everything it
// does is the framework's dialog behaviour.

#include "framework/dialog.h"
#include "resources/resource_ids.h"

namespace marrowbay {

class CAboutBox : public CDialog {
  public:
    static constexpr unsigned IDD = IDD_ABOUTBOX;

    CAboutBox();
};

} // namespace marrowbay
