// SPDX-License-Identifier: MIT

#pragma once

// Settings, the recent-file list: a fixed number of slots, most recent first, kept in one section
// of the file store as <prefix>1, <prefix>2, ... Display-free.

#include "framework/settings_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace marrowbay {

class CRecentFileList {
  public:
    CRecentFileList(std::string_view section, std::string_view entryPrefix, int size);

    // Slot i is read from and written to <prefix><i+1>; an empty slot is not written.
    void ReadList(CSettingsStore& store);
    // Deletes the section first, so foreign values go and an empty list leaves no section.
    void WriteList(CSettingsStore& store) const;

    // Makes the path full; an entry naming the same path in any letter case moves to the top
    // instead of being added again, and the oldest drops out when the list is full.
    void Add(std::string_view path);

    const std::vector<std::string>& Entries() const { return names_; }
    int GetSize() const { return static_cast<int>(names_.size()); }

  private:
    std::string EntryName(std::size_t slot) const;

    std::string section_;
    std::string entryPrefix_;
    std::vector<std::string> names_;
};

} // namespace marrowbay
