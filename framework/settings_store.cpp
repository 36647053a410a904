// Settings, the file store (settings_store.h).

#include "framework/settings_store.h"

#include "framework/ascii_case.h"
#include "framework/file_descriptor.h"
#include "framework/gobject_ptr.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

namespace fs = std::filesystem;

struct FileBytes {
    CSettingsStore::LoadResult result = CSettingsStore::LoadResult::Missing;
    std::string bytes;
};

// The file's bytes when it is a regular file of sensible size. Opened without blocking, so a FIFO
// or a device put in the file's place cannot hang start-up.
FileBytes ReadSettingsFile(const fs::path& path) {
    using LoadResult = CSettingsStore::LoadResult;
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // No file, or no folder for it (a dangling link counts as none: Save creates its target).
        const bool none = errno == ENOENT || errno == ENOTDIR;
        return {none ? LoadResult::Missing : LoadResult::KeptAside, {}};
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        return {LoadResult::KeptAside, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {LoadResult::NotAFile, {}};
    }
    if (info.st_size > static_cast<off_t>(kMaxSettingsTextSize)) {
        return {LoadResult::KeptAside, {}};
    }
    FileBytes file{LoadResult::Read, {}};
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            return {LoadResult::KeptAside, {}};
        }
        if (got == 0) {
            break;
        }
        file.bytes.append(buffer, static_cast<std::size_t>(got));
        if (file.bytes.size() > kMaxSettingsTextSize) {
            return {LoadResult::KeptAside, {}};
        }
    }
    return file;
}

// The path with every symbolic link at its end followed, so that the link itself stays; nullopt
// for a loop of links.
std::optional<fs::path> FinalTarget(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) == sizeof target) {
            return std::nullopt;
        }
        const fs::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Renames the file to a name beside it that nothing has yet (name.bad, name.bad-2, ...).
std::optional<fs::path> MoveAside(const fs::path& path) {
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        aside += n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return std::nullopt;
        }
        // A file system without the no-replace rename: a second name is just as safe, and the
        // write that follows replaces only the first.
        if (link(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> ParseWholeInt(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

CSettingsStore::CSettingsStore(std::filesystem::path configFolder, std::string_view registryKey,
                               std::string_view appName)
    : keyFolder_(std::move(configFolder) / registryKey),
      filePath_(keyFolder_ / (std::string(appName) + ".ini")) {}

std::filesystem::path CSettingsStore::DefaultConfigFolder() {
    return g_get_user_config_dir();
}

CSettingsStore::LoadResult CSettingsStore::Load() {
    model_ = SettingsModel();
    written_.clear();
    keptAside_.clear();
    FileBytes file = ReadSettingsFile(filePath_);
    if (file.result == LoadResult::Read) {
        SettingsParse parse = ParseSettingsText(file.bytes);
        if (parse.foreign) {
            file.result = LoadResult::KeptAside;
        } else {
            model_ = std::move(parse.model);
        }
    }
    keepAside_ = file.result == LoadResult::KeptAside;
    notAFile_ = file.result == LoadResult::NotAFile;
    return file.result;
}

std::string CSettingsStore::GetProfileString(std::string_view section, std::string_view entry,
                                             std::string_view defaultValue) {
    model_.EnsureSection(section);
    return model_.GetValue(section, entry).value_or(std::string(defaultValue));
}

int CSettingsStore::GetProfileInt(std::string_view section, std::string_view entry,
                                  int defaultValue) {
    model_.EnsureSection(section);
    if (const auto raw = model_.GetValue(section, entry)) {
        return ParseWholeInt(*raw).value_or(defaultValue);
    }
    return defaultValue;
}

bool CSettingsStore::WriteProfileString(std::string_view section, std::string_view entry,
                                        std::string_view value) {
    const bool stored = model_.SetValue(section, entry, value);
    if (stored && std::none_of(written_.begin(), written_.end(), [&](const std::string& name) {
            return EqualsIgnoringAsciiCase(name, section);
        })) {
        written_.emplace_back(section);
    }
    return stored;
}

bool CSettingsStore::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    return WriteProfileString(section, entry, std::to_string(value));
}

void CSettingsStore::DeleteSection(std::string_view section) {
    model_.RemoveValues(section);
}

bool CSettingsStore::Save() {
    keptAside_.clear();
    if (notAFile_) {
        return false;
    }
    const auto target = FinalTarget(filePath_);
    if (!target || g_mkdir_with_parents(target->parent_path().c_str(), 0700) != 0) {
        return false;
    }
    std::string text = ToText();
    std::optional<SettingsModel> reduced;
    if (text.size() > kMaxSettingsTextSize) {
        // Too big to be read again: what this run wrote is kept, the rest stays in the old file,
        // which is moved aside.
        reduced.emplace();
        for (const std::string& name : written_) {
            if (const SettingsSection* section = model_.FindSection(name)) {
                for (const SettingsLine& line : section->lines) {
                    if (line.isValue) {
                        reduced->SetValue(section->name, line.key, line.value);
                    }
                }
            }
        }
        text = SettingsToText(*reduced);
        if (text.size() > kMaxSettingsTextSize) {
            return false;
        }
    }
    struct stat info {};
    const bool exists = stat(target->c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return false;
    }
    const int mode = exists ? static_cast<int>(info.st_mode & 0777) : 0600;
    if (exists && (keepAside_ || reduced)) {
        auto aside = MoveAside(*target);
        if (!aside) {
            return false;
        }
        keptAside_ = std::move(*aside);
    }
    // A temporary file beside the target, renamed onto it.
    if (!g_file_set_contents_full(target->c_str(), text.data(), static_cast<gssize>(text.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, mode, nullptr)) {
        return false;
    }
    keepAside_ = false;
    if (reduced) {
        model_ = std::move(*reduced);
    }
    return true;
}

CSettingsStore::RemoveResult CSettingsStore::Remove(int* error) const {
    int ignored = 0;
    int& why = error != nullptr ? *error : ignored;
    why = 0;
    struct stat info {};
    if (lstat(filePath_.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            why = errno;
            return RemoveResult::Failed;
        }
        rmdir(keyFolder_.c_str()); // an empty folder left from before goes too
        return RemoveResult::Missing;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return RemoveResult::NotAFile;
    }
    if (unlink(filePath_.c_str()) != 0) {
        why = errno;
        return RemoveResult::Failed;
    }
    rmdir(keyFolder_.c_str()); // refused unless the folder is empty, which is what we want
    return RemoveResult::Deleted;
}

} // namespace marrowbay
