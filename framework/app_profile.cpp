// SPDX-License-Identifier: MIT
// Settings, the application's profile (app_profile.h).

#include "framework/app_profile.h"

namespace marrowbay {

namespace {
constexpr std::string_view kRecentSection = "Recent File List";
constexpr std::string_view kRecentEntryPrefix = "File";
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPreviewPages = "PreviewPages";
} // namespace

AppProfile::AppProfile(std::filesystem::path configFolder, std::string_view registryKey,
                       std::string_view appName)
    : store_(std::move(configFolder), registryKey, appName) {}

void AppProfile::LoadStdProfileSettings(int maxMRU) {
    // The file must be loaded first, because the list and the page count are both read from the
    // store.
    store_.Load();
    // A second call builds a new list, dropping paths added but not yet saved.
    recent_.emplace(kRecentSection, kRecentEntryPrefix, maxMRU);
    recent_->ReadList(store_);
    numPreviewPages_ = store_.GetProfileInt(kSettingsSection, kPreviewPages, 0);
}

Result<bool> AppProfile::SaveStdProfileSettings() {
    if (unregistered_) {
        return false;
    }
    if (recent_) {
        recent_->WriteList(store_);
    }
    if (numPreviewPages_ != 0) {
        static_cast<void>(store_.WriteProfileInt(kSettingsSection, kPreviewPages,
                                                 numPreviewPages_)); // fixed names: always stored
    }
    TRY(store_.Save());
    return true;
}

Result<CSettingsStore::RemoveResult> AppProfile::Unregister() {
    // Set before the removal, so it holds even when that fails.
    unregistered_ = true;
    return store_.Remove();
}

void AppProfile::AddToRecentFileList(std::string_view path) {
    // Until LoadStdProfileSettings has created the list, paths are dropped silently.
    if (recent_) {
        recent_->Add(path);
    }
}

} // namespace marrowbay
