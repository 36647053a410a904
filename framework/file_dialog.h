// SPDX-License-Identifier: MIT

#pragma once

// The file dialogs of Open and Save As: GTK's file chooser, modal over the main window, with the
// single filter of the string table. Save As asks before it replaces a file.

#include <optional>
#include <string>

namespace marrowbay {

// The chosen file's full path; nullopt on Cancel. proposed (Save As only) is a full path or, for a
// document without a file, a bare name.
std::optional<std::string> RunFileDialog(bool save, const std::string& proposed);

} // namespace marrowbay
