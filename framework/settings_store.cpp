// SPDX-License-Identifier: MIT
// Settings, the file store (settings_store.h).

#include "framework/settings_store.h"

#include "framework/ascii_case.h"
#include "framework/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

namespace fs = std::filesystem;

// The file's bytes when it is a regular file of sensible size. Opened without blocking, so a FIFO
// or a device put in the file's place cannot hang start-up. The error's code says what Load makes
// of a failure: ENOENT or ENOTDIR no file, ENODEV not a file, anything else unreadable.
Result<std::string> ReadSettingsFile(const fs::path& path) {
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // A dangling link counts as no file: Save creates its target.
        return ErrnoError(errno);
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        return ErrnoError(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Error{"something that is not a file is in its place", ENODEV};
    }
    const std::string tooBig = "it is over " + std::to_string(kMaxSettingsTextSize) + " bytes";
    if (info.st_size > static_cast<off_t>(kMaxSettingsTextSize)) {
        return Error{tooBig, EFBIG};
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            return ErrnoError(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > kMaxSettingsTextSize) {
            return Error{tooBig, EFBIG};
        }
    }
    return bytes;
}

// The path with every symbolic link at its end followed, so that the link itself stays.
Result<fs::path> FinalTarget(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            return ErrnoError(errno, "its symbolic link cannot be read");
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            return ErrnoError(ENAMETOOLONG, "its symbolic link cannot be read");
        }
        const fs::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return ErrnoError(ELOOP, "its symbolic links cannot be followed");
}

// Renames the file to a name beside it that nothing has yet (name.bad, name.bad-2, ...).
Result<fs::path> MoveAside(const fs::path& path) {
    const std::string_view doing = "the file there cannot be moved aside";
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
            return ErrnoError(errno, doing);
        }
        // A file system without the no-replace rename: a second name is just as safe, and the
        // rename that follows replaces only the first.
        if (link(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            return ErrnoError(errno, doing);
        }
    }
    return ErrnoError(EEXIST, doing);
}

// The temporary files of a write: the file's name, a dot and six letters or digits (what
// g_mkstemp puts in place of XXXXXX).
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

bool IsTemporaryNameOf(std::string_view name, std::string_view fileName) {
    if (name.size() != fileName.size() + kTemporarySuffix.size() || !name.starts_with(fileName) ||
        name[fileName.size()] != '.') {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(fileName.size()) + 1, name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

// Removes the temporary files that a write killed before its rename left beside the file. Only
// regular files of exactly that name pattern, and only those no write holds (a write locks its
// temporary file until it is renamed): another copy of the program may be writing right now.
void RemoveStaleTemporaryFiles(const fs::path& file) {
    const std::string fileName = file.filename().string();
    const FileDescriptor folder(
        open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return;
    }
    DIR* listing = fdopendir(dup(folder.get()));
    if (listing == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(listing)) {
        if (IsTemporaryNameOf(entry->d_name, fileName)) {
            stale.emplace_back(entry->d_name);
        }
    }
    closedir(listing);
    for (const std::string& name : stale) {
        const FileDescriptor temporary(openat(
            folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        if (temporary.get() < 0 || fstat(temporary.get(), &opened) != 0 ||
            !S_ISREG(opened.st_mode) || flock(temporary.get(), LOCK_EX | LOCK_NB) != 0 ||
            fstatat(folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) {
            continue;
        }
        unlinkat(folder.get(), name.c_str(), 0);
    }
}

// The whole text in a new temporary file beside the file, on disk before it is renamed: its path,
// or why it could not be written (a full disk), with nothing left behind.
Result<fs::path> WriteTemporaryFile(const fs::path& file, std::string_view text, int mode) {
    std::string path = file.string() + std::string(kTemporarySuffix);
    const FileDescriptor fd(g_mkstemp_full(path.data(), O_RDWR | O_CLOEXEC, mode));
    if (fd.get() < 0) {
        return ErrnoError(errno, "a temporary file beside it cannot be made");
    }
    // Held until it is renamed or removed, so that no other write takes it for a stale one.
    static_cast<void>(flock(fd.get(), LOCK_EX | LOCK_NB));
    int error = 0;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t wrote = write(fd.get(), text.data() + done, text.size() - done);
        if (wrote >= 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && fsync(fd.get()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(path.c_str());
        return ErrnoError(error, "the new file cannot be written");
    }
    return fs::path(path);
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

std::filesystem::path SettingsFilePath(const std::filesystem::path& configFolder,
                                       std::string_view registryKey, std::string_view appName) {
    return configFolder / registryKey / (std::string(appName) + ".ini");
}

CSettingsStore::CSettingsStore(std::filesystem::path configFolder, std::string_view registryKey,
                               std::string_view appName)
    : keyFolder_(configFolder / registryKey),
      filePath_(SettingsFilePath(configFolder, registryKey, appName)) {}

std::filesystem::path CSettingsStore::DefaultConfigFolder() {
    return g_get_user_config_dir();
}

CSettingsStore::LoadResult CSettingsStore::Load() {
    model_ = SettingsModel();
    written_.clear();
    keptAside_.clear();
    loadProblem_.reset();
    LoadResult result = LoadResult::Read;
    Result<std::string> file = ReadSettingsFile(filePath_);
    if (!file) {
        const int code = file.GetError().code;
        if (code == ENOENT || code == ENOTDIR) {
            result = LoadResult::Missing;
        } else {
            result = code == ENODEV ? LoadResult::NotAFile : LoadResult::KeptAside;
            loadProblem_ = file.GetError();
        }
    } else if (SettingsParse parse = ParseSettingsText(*file); parse.foreign) {
        result = LoadResult::KeptAside;
        loadProblem_ = Error{"it is not a settings file"};
    } else {
        model_ = std::move(parse.model);
    }
    keepAside_ = result == LoadResult::KeptAside;
    notAFile_ = result == LoadResult::NotAFile;
    return result;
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

Result<> CSettingsStore::WriteProfileString(std::string_view section, std::string_view entry,
                                            std::string_view value) {
    auto stored = model_.SetValue(section, entry, value);
    if (stored && std::none_of(written_.begin(), written_.end(), [&](const std::string& name) {
            return EqualsIgnoringAsciiCase(name, section);
        })) {
        written_.emplace_back(section);
    }
    return stored;
}

Result<> CSettingsStore::WriteProfileInt(std::string_view section, std::string_view entry,
                                         int value) {
    return WriteProfileString(section, entry, std::to_string(value));
}

void CSettingsStore::DeleteSection(std::string_view section) {
    model_.RemoveValues(section);
}

Result<> CSettingsStore::Save() {
    keptAside_.clear();
    if (notAFile_) {
        return Error{"something that is not a file is in its place, and is left as it is"};
    }
    const fs::path target = TRY(FinalTarget(filePath_));
    const fs::path folder = target.parent_path();
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        return ErrnoError(errno, "its folder " + folder.string() + " cannot be made");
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
                        // Values that were stored once can be stored again.
                        static_cast<void>(reduced->SetValue(section->name, line.key, line.value));
                    }
                }
            }
        }
        text = SettingsToText(*reduced);
        if (text.size() > kMaxSettingsTextSize) {
            return Error{"this run's values alone are over " +
                             std::to_string(kMaxSettingsTextSize) + " bytes",
                         EFBIG};
        }
    }
    struct stat info {};
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return Error{"its link leads to something that is not a file"};
    }
    const int mode = exists ? static_cast<int>(info.st_mode & 0777) : 0600;
    RemoveStaleTemporaryFiles(target);
    // The new file is complete on disk before the old one moves: a full disk leaves the old one
    // where it is.
    const fs::path temporary = TRY(WriteTemporaryFile(target, text, mode));
    if (exists && (keepAside_ || reduced)) {
        auto aside = MoveAside(target);
        if (!aside) {
            unlink(temporary.c_str());
            return aside.GetError();
        }
        keptAside_ = aside.ReleaseValue();
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const Error error = ErrnoError(errno, "the new file cannot take its place");
        unlink(temporary.c_str());
        if (!keptAside_.empty() && !fs::exists(target)) {
            rename(keptAside_.c_str(), target.c_str()); // the old file back where it was
            keptAside_.clear();
        }
        return error;
    }
    keepAside_ = false;
    if (reduced) {
        model_ = std::move(*reduced);
    }
    return {};
}

Result<CSettingsStore::RemoveResult> CSettingsStore::Remove() const {
    struct stat info {};
    if (lstat(filePath_.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            return ErrnoError(errno);
        }
        rmdir(keyFolder_.c_str()); // an empty folder left from before goes too
        return RemoveResult::Missing;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return RemoveResult::NotAFile;
    }
    if (unlink(filePath_.c_str()) != 0) {
        return ErrnoError(errno);
    }
    rmdir(keyFolder_.c_str()); // refused unless the folder is empty, which is what we want
    return RemoveResult::Deleted;
}

} // namespace marrowbay
