// SPDX-License-Identifier: MIT

#pragma once

// Settings, the application's profile: its standard per-user settings (the recent-file list and
// the number of preview pages) over the file store, loaded at start-up and written at exit; what
// CWinApp's settings calls work on. Display-free.

#include "framework/recent_file_list.h"
#include "framework/settings_store.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace marrowbay {

class AppProfile {
  public:
    AppProfile(std::filesystem::path configFolder, std::string_view registryKey,
               std::string_view appName);

    // Creates the recent-file list of maxMRU entries and reads it and "PreviewPages" from the file.
    void LoadStdProfileSettings(int maxMRU);
    // Rewrites "Recent File List" and writes "PreviewPages" when it is not 0, then the file: true
    // when it was written, false when there was nothing to write (after Unregister), an error
    // with the reason when it could not be written.
    Result<bool> SaveStdProfileSettings();

    // Deletes the file and its folder when empty; nothing is written at exit afterwards, whatever
    // the result.
    Result<CSettingsStore::RemoveResult> Unregister();
    bool Unregistered() const { return unregistered_; }

    void AddToRecentFileList(std::string_view path);
    const CRecentFileList* RecentFileList() const { return recent_ ? &*recent_ : nullptr; }
    int NumPreviewPages() const { return numPreviewPages_; }

    CSettingsStore& Store() { return store_; }

  private:
    CSettingsStore store_;
    std::optional<CRecentFileList> recent_;
    int numPreviewPages_ = 0;
    bool unregistered_ = false;
};

} // namespace marrowbay
