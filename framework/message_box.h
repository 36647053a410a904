#pragma once

// The shell's message box: the application's name as caption, the warning icon, one OK button;
// modal over the main window when there is one.

#include <string_view>

namespace marrowbay {

void AfxMessageBox(std::string_view text);
// The text of a string of the resources.
void AfxMessageBox(unsigned stringId);

} // namespace marrowbay
