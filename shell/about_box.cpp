// SPDX-License-Identifier: MIT

#include "shell/about_box.h"

namespace marrowbay {

// No parent: the framework makes the main window its owner.
CAboutBox::CAboutBox() : CDialog(IDD) {}

} // namespace marrowbay
