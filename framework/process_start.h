// SPDX-License-Identifier: MIT

#pragma once

// What a process of ours puts right first thing, before any library opens a file or reads its
// environment: the standard descriptors, the open-file limit, the XDG folders. POSIX and the C++
// standard library only, header only, so that the small web sandbox launcher uses it too.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace marrowbay {

// Standard input, output and error, when started without them (`2>&-`), are opened on /dev/null.
// Otherwise the next file opened takes the number: the display connection would become "standard
// error", and the first warning written there would corrupt its stream.
inline void ReopenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) {
            return; // no /dev/null to be had: nothing better to put there
        }
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// The soft open-file limit raised to the hard one: the toolkit, the engine and the sound path
// need more than a low soft limit (32) lends, and a limit the user may raise costs nothing.
inline void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The XDG base directory variables that name one folder, and those that name a list of them.
inline constexpr std::string_view kXdgFolderVariables[] = {
    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
inline constexpr std::string_view kXdgFolderListVariables[] = {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

// The list without its relative folders (and empty entries), in its order.
inline std::string AbsoluteFoldersOf(std::string_view list) {
    std::string kept;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        if (folder.starts_with('/')) {
            kept += kept.empty() ? "" : ":";
            kept += folder;
        }
    }
    return kept;
}

// A relative folder in these variables is not valid, and is to be ignored: it would name a folder
// in whatever the current folder happens to be. Such a variable is removed (GLib then takes the
// default, as does every library that reads it); a list keeps its absolute folders.
inline void DropRelativeXdgFolders() {
    for (const std::string_view name : kXdgFolderVariables) {
        const std::string variable(name);
        const char* value = std::getenv(variable.c_str());
        if (value != nullptr && value[0] != '/') {
            unsetenv(variable.c_str());
        }
    }
    for (const std::string_view name : kXdgFolderListVariables) {
        const std::string variable(name);
        const char* value = std::getenv(variable.c_str());
        if (value == nullptr) {
            continue;
        }
        const std::string kept = AbsoluteFoldersOf(value);
        if (kept.empty()) {
            unsetenv(variable.c_str());
        } else if (kept != value) {
            setenv(variable.c_str(), kept.c_str(), 1);
        }
    }
}

} // namespace marrowbay
