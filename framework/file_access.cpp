// SPDX-License-Identifier: MIT

#include "framework/file_access.h"

#include "framework/ascii_case.h"
#include "framework/command_line_info.h"
#include "framework/file_descriptor.h"
#include "framework/gobject_ptr.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace marrowbay {

namespace {

Result<std::string> RealPath(const std::string& path) {
    GCharPtr real(realpath(path.c_str(), nullptr)); // g_free is free
    if (!real) {
        return ErrnoError(errno);
    }
    return std::string(real.get());
}

bool IsUtf8(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string FoldUtf8Case(std::string_view text) {
    GCharPtr folded(g_utf8_casefold(text.data(), static_cast<gssize>(text.size())));
    return folded.get();
}

// Refuses whatever is not a regular file, by errno: folders EISDIR, everything else EACCES.
Result<> RegularFileOnly(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    return ErrnoError(S_ISDIR(mode) ? EISDIR : EACCES);
}

// Empties the open file once it is held for exclusive use (a regular file still), and closes it.
Result<> EmptyWhileHeld(FileDescriptor& file) {
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return ErrnoError(errno);
    }
    TRY(RegularFileOnly(info.st_mode));
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ftruncate(file.get(), 0) != 0) {
        return ErrnoError(errno);
    }
    return file.Close();
}

} // namespace

std::string MakeFullPath(std::string_view path) {
    std::filesystem::path full(path);
    if (full.is_relative()) {
        std::error_code error;
        const auto current = std::filesystem::current_path(error);
        if (!error) {
            full = current / full;
        }
    }
    bool hasParentStep = false;
    for (const auto& part : full) {
        hasParentStep = hasParentStep || part == "..";
    }
    if (hasParentStep) {
        // By the text, "link/.." would lead somewhere else than the system goes.
        if (auto real = RealPath(full.string())) {
            return *real;
        }
        return full.lexically_normal().string();
    }
    std::string out;
    for (const auto& part : full) {
        const std::string name = part.string();
        // The root is "/" as a step, or "//" when the path is nothing else (as libstdc++ splits).
        if (name == "." || name.find_first_not_of('/') == std::string::npos) {
            continue;
        }
        out += '/';
        out += name;
    }
    return out.empty() ? std::string("/") : out;
}

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
    const bool utf8 = IsUtf8(a);
    if (utf8 != IsUtf8(b)) {
        return false; // a folded name stays valid UTF-8, a name that is not stays so too
    }
    // A name that is not UTF-8 has no letters beyond ASCII to fold.
    return utf8 ? FoldUtf8Case(a) == FoldUtf8Case(b) : EqualsIgnoringAsciiCase(a, b);
}

std::string PrepareOpenPath(std::string_view path) {
    const std::string full = MakeFullPath(StripEnclosingQuotes(path));
    struct stat info {};
    if (lstat(full.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (auto target = RealPath(full)) {
            return *target;
        }
    }
    return full;
}

Result<> CheckFileForOpen(const std::string& path) {
    // Looked at before opening: opening a FIFO or a device can block or act on the device.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return ErrnoError(errno);
    }
    TRY(RegularFileOnly(info.st_mode));
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return ErrnoError(errno);
    }
    // The path may have been swapped for something else since the look above.
    if (fstat(file.get(), &info) != 0) {
        return ErrnoError(errno);
    }
    TRY(RegularFileOnly(info.st_mode));
    // Others may read the file while it is open, but not write it.
    if (flock(file.get(), LOCK_SH | LOCK_NB) != 0) {
        return ErrnoError(errno);
    }
    return file.Close();
}

bool IsWritableExistingFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // Permission bits count even for root, for whom access() grants everything.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

Result<bool> CreateEmptyFile(const std::string& path) {
    struct stat info {};
    const bool existed = stat(path.c_str(), &info) == 0;
    if (existed) {
        TRY(RegularFileOnly(info.st_mode));
    }
    // Not truncated on open: only once the file is held for exclusive use.
    FileDescriptor file(
        open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        return ErrnoError(errno);
    }
    if (const auto emptied = EmptyWhileHeld(file); !emptied) {
        if (!existed) {
            unlink(path.c_str()); // half made by us: nobody else's file is lost
        }
        return emptied.GetError();
    }
    return !existed;
}

std::string DisplayPath(const std::string& path) {
    GCharPtr name(g_filename_display_name(path.c_str()));
    return name.get();
}

} // namespace marrowbay
