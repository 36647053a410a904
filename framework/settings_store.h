#pragma once

// The per-user settings: one INI file (GKeyFile) per application, one [section] per settings
// section, read once at start-up and written once at exit. GLib only, no display.

#include "framework/gobject_ptr.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace marrowbay {

class CSettingsStore {
  public:
    // The file is <configFolder>/<registryKey>/<appName>.ini.
    CSettingsStore(std::filesystem::path configFolder, std::string_view registryKey,
                   std::string_view appName);

    // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), as GLib found it at
    // start.
    static std::filesystem::path DefaultConfigFolder();

    const std::filesystem::path& FilePath() const { return filePath_; }
    const std::filesystem::path& KeyFolder() const { return keyFolder_; }

    // Reads the file. Missing, unreadable, oversized or malformed: every value takes its default,
    // and the file stays as it is until the next Save.
    void Load();

    // Reading creates the section when it is missing, as the settings key does.
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue = {});
    // A value that is not a whole number in range reads as the default.
    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);

    void WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value);
    void WriteProfileInt(std::string_view section, std::string_view entry, int value);
    void DeleteSection(std::string_view section);

    // Writes the whole file atomically (temporary file, then rename), creating its folder. false on
    // any failure, with the previous file left intact.
    bool Save() const;

    // Deletes the file, then its folder when nothing else is left in it.
    void Remove() const;

    // The file's text as Save would write it.
    std::string ToText() const;

  private:
    std::optional<std::string> FindSection(std::string_view section) const;
    std::optional<std::string> FindEntry(const std::string& section, std::string_view entry) const;
    std::string EnsureSection(std::string_view section);
    std::optional<std::string> RawValue(std::string_view section, std::string_view entry);

    std::filesystem::path keyFolder_;
    std::filesystem::path filePath_;
    GKeyFilePtr file_;
};

// GKeyFile's escapes in a raw value (\s \n \t \r \\); nullopt for any other escape.
std::optional<std::string> UnescapeSettingsValue(std::string_view raw);

} // namespace marrowbay
