// SPDX-License-Identifier: MIT

#pragma once

// Settings, the file store: one INI file per application, one [section] per settings section, read
// once at start-up and written once at exit. The text itself is settings_text's; this is the file:
// where it is, how it is read, kept aside, replaced and removed. POSIX and GLib, no display.

#include "framework/result.h"
#include "framework/settings_text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowbay {

// Where an application's settings are: <configFolder>/<registryKey>/<appName>.ini.
std::filesystem::path SettingsFilePath(const std::filesystem::path& configFolder,
                                       std::string_view registryKey, std::string_view appName);

class CSettingsStore {
  public:
    // The file is SettingsFilePath(configFolder, registryKey, appName).
    CSettingsStore(std::filesystem::path configFolder, std::string_view registryKey,
                   std::string_view appName);

    // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), as GLib found it at
    // start.
    static std::filesystem::path DefaultConfigFolder();

    const std::filesystem::path& FilePath() const { return filePath_; }
    const std::filesystem::path& KeyFolder() const { return keyFolder_; }

    // What Load found.
    enum class LoadResult {
        Missing,  // no file: defaults
        Read,     // read; lines it did not understand are kept for the next Save
        NotAFile, // a folder, FIFO or device in its place: defaults; Save leaves it alone
        KeptAside // too big, unreadable or not a settings file: defaults; Save first moves it aside
    };
    // Reads the file (through a symbolic link). Never writes anything.
    LoadResult Load();
    // Why the last Load found NotAFile or KeptAside; nullopt otherwise.
    const std::optional<Error>& LoadProblem() const { return loadProblem_; }

    // Reading creates the section when it is missing, as the settings key does.
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue = {});
    // A value that is not a whole number in range reads as the default.
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);

    // An error when the name or value cannot be stored (a line break in a name, a NUL byte).
    Result<> WriteProfileString(std::string_view section, std::string_view entry,
                                std::string_view value);
    Result<> WriteProfileInt(std::string_view section, std::string_view entry, int value);
    // The section's values go; its comments and unread lines stay (SettingsModel::RemoveValues).
    void DeleteSection(std::string_view section);

    // Writes the whole file atomically: a temporary file beside it, complete on disk, then renamed
    // onto it. A symbolic link stays a link: its final target is what is replaced. A file that
    // Load could not take as ours is moved aside (KeptAsidePath) once the new one is written,
    // never overwritten. The text never exceeds what Load reads: when the whole would, the file is
    // moved aside the same way and only the sections written since Load are kept. Temporary files
    // that an earlier write left behind (killed before its rename) are removed first. On failure
    // (a full disk) the error says why, and the previous file is left where it was, intact.
    Result<> Save();

    // Where the file went when it was moved aside by the last Save; empty when it was not.
    const std::filesystem::path& KeptAsidePath() const { return keptAside_; }

    enum class RemoveResult {
        Deleted, // the file (or the link in its place) is gone
        Missing, // there was no file
        NotAFile // a folder or other non-file is in its place; nothing was deleted
    };
    // Deletes the file, then its folder when nothing else is left in it. Anything that is not a
    // settings file is left where it is. An error when the file could not be deleted.
    Result<RemoveResult> Remove() const;

    // The file's text as Save would write it.
    std::string ToText() const { return SettingsToText(model_); }
    const SettingsModel& Model() const { return model_; }

  private:
    std::filesystem::path keyFolder_;
    std::filesystem::path filePath_;
    SettingsModel model_;
    bool keepAside_ = false;           // the file on disk is not ours to replace
    bool notAFile_ = false;            // something that is not a file is in its place
    std::vector<std::string> written_; // sections written or deleted since Load
    std::filesystem::path keptAside_;
    std::optional<Error> loadProblem_;
};

} // namespace marrowbay
