// The application's per-user settings: the settings file under the registry key's folder, read at
// start-up and written at exit.

#include "framework/win_app.h"

namespace marrowbay {

void CWinApp::LoadStdProfileSettings(unsigned maxMRU) {
    std::filesystem::path folder = profileFolder_;
    if (folder.empty()) {
        folder = CSettingsStore::DefaultConfigFolder();
    }
    profile_.emplace(std::move(folder), registryKey_, appName_);
    profile_->LoadStdProfileSettings(static_cast<int>(maxMRU));
}

void CWinApp::SaveStdProfileSettings() {
    if (profile_) {
        profile_->SaveStdProfileSettings(); // a failed write loses nothing the user could redo
    }
}

void CWinApp::AddToRecentFileList(std::string_view path) {
    if (profile_) {
        profile_->AddToRecentFileList(path);
    }
}

} // namespace marrowbay
