// The application's per-user settings: not kept yet, so nothing is read or written.

#include "framework/win_app.h"

namespace marrowbay {

void CWinApp::LoadStdProfileSettings(unsigned) {}

void CWinApp::SaveStdProfileSettings() {}

void CWinApp::AddToRecentFileList(std::string_view) {}

} // namespace marrowbay
