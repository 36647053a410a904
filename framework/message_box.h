// SPDX-License-Identifier: MIT

#pragma once

// The shell's message box: the application's name as caption, the warning icon, one OK button;
// modal over the main window when there is one (framework/modal_box_host.h says where it shows).
// Its text wraps, breaking a long word or path anywhere, and scrolls when it is taller than the
// screen, so the box always fits the work area and its OK button stays within reach.

#include <gtk/gtk.h>
#include <string_view>

namespace marrowbay {

// Shows the box and returns once it is closed (OK, Enter or Escape).
void AfxMessageBox(std::string_view text);
// The text of a string of the resources.
void AfxMessageBox(unsigned stringId);

// The same box, made but not shown, for a caller that must not wait for it: the caller shows it;
// answered (OK, Enter, Escape), it destroys itself. Modal like the other.
GtkWidget* AfxCreateMessageBox(std::string_view text);

} // namespace marrowbay
