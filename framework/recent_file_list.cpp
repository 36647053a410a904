// SPDX-License-Identifier: MIT
// Settings, the recent-file list (recent_file_list.h).

#include "framework/recent_file_list.h"

#include "framework/file_access.h"
#include "framework/trace.h"

#include <algorithm>

namespace marrowbay {

// A negative size counts as 0; cast unclamped, it would ask for an enormous vector.
CRecentFileList::CRecentFileList(std::string_view section, std::string_view entryPrefix, int size)
    : section_(section), entryPrefix_(entryPrefix),
      names_(static_cast<std::size_t>(std::max(size, 0))) {}

std::string CRecentFileList::EntryName(std::size_t slot) const {
    return entryPrefix_ + std::to_string(slot + 1);
}

void CRecentFileList::ReadList(CSettingsStore& store) {
    for (std::size_t slot = 0; slot < names_.size(); ++slot) {
        names_[slot] = store.GetProfileString(section_, EntryName(slot));
    }
}

void CRecentFileList::WriteList(CSettingsStore& store) const {
    store.DeleteSection(section_);
    for (std::size_t slot = 0; slot < names_.size(); ++slot) {
        if (!names_[slot].empty()) {
            if (const auto written =
                    store.WriteProfileString(section_, EntryName(slot), names_[slot]);
                !written) {
                // A failed write is only traced, and the remaining slots are still tried.
                DebugLine("Recent file not kept: " + written.GetError().what);
            }
        }
    }
}

void CRecentFileList::Add(std::string_view path) {
    // With no slots, the end() - 1 below would point before the vector.
    if (names_.empty() || path.empty()) {
        return;
    }
    const std::string full = MakeFullPath(path);
    auto match = std::find_if(names_.begin(), names_.end(), [&](const std::string& name) {
        return SamePathIgnoringCase(name, full);
    });
    if (match == names_.end()) {
        match = names_.end() - 1; // the oldest slot makes room
    }
    // The slots ahead of the match shift down by one, over it: from A, B, C, adding B gives B, A,
    // C, and adding D gives D, A, B. A match already in front moves nothing and only takes the new
    // spelling.
    std::move_backward(names_.begin(), match, match + 1);
    names_.front() = full;
}

} // namespace marrowbay
