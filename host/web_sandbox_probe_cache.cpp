// SPDX-License-Identifier: MIT

#include "host/web_sandbox_probe_cache.h"

#include "framework/gobject_ptr.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

constexpr const char* kGroup = "probes";
constexpr const char* kStateKey = "state";
// Only a probe that worked is kept: an answer kept wrongly then costs the game its start, never
// the web process its sandbox.
constexpr std::string_view kWorks = "works";

// The file's identity as the kernel gives it; "-" for a file that is not there.
std::string FileIdentity(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) {
        return "-";
    }
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" +
           std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec) + ":" + std::to_string(status.st_ctim.tv_sec) +
           "." + std::to_string(status.st_ctim.tv_nsec);
}

// A small kernel file's text (a setting, the boot's id); "-" where the kernel has no such file.
std::string KernelValue(const char* path) {
    gchar* text = nullptr;
    if (!g_file_get_contents(path, &text, nullptr, nullptr)) {
        return "-";
    }
    GCharPtr owned(text);
    return g_strstrip(text);
}

// Everything a probe's answer depends on besides bubblewrap's own code: who asks, on which boot,
// under which of the kernel's rules for user namespaces, from which program file.
std::string PresentState(const std::string& bubblewrap) {
    std::string state = "uid " + std::to_string(geteuid()) + " boot " +
                        KernelValue("/proc/sys/kernel/random/boot_id") + " userns";
    for (const char* setting :
         {"/proc/sys/kernel/unprivileged_userns_clone", "/proc/sys/user/max_user_namespaces",
          "/proc/sys/kernel/apparmor_restrict_unprivileged_userns"}) {
        state += " " + KernelValue(setting);
    }
    return state + " program " + FileIdentity("/proc/self/exe") + " bubblewrap " +
           FileIdentity(bubblewrap.c_str());
}

// In the user's state folder: the cache folder is lent to the web process's sandbox for writing.
std::string CacheFilePath() {
    GCharPtr path(
        g_build_filename(g_get_user_state_dir(), "marrowbay", "web-sandbox-probes", nullptr));
    return path.get();
}

// The kept answers, when the file is the user's own and no one else may write it; empty
// otherwise (then every probe runs).
GKeyFilePtr ReadTrustedFile(const std::string& path) {
    GKeyFilePtr keys(g_key_file_new());
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return keys;
    }
    struct stat status {};
    std::string text;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 && status.st_size < 65536) {
        text.resize(static_cast<size_t>(status.st_size));
        if (read(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            text.clear();
        }
    }
    close(fd);
    if (!text.empty() && !g_key_file_load_from_data(keys.get(), text.data(), text.size(),
                                                    G_KEY_FILE_NONE, nullptr)) {
        keys.reset(g_key_file_new());
    }
    return keys;
}

bool KeptAsWorking(GKeyFile* keys, const std::string& name) {
    GCharPtr value(g_key_file_get_string(keys, kGroup, name.c_str(), nullptr));
    return value && std::string_view(value.get()) == kWorks;
}

void KeepAnswers(GKeyFile* keys, const std::string& path) {
    GCharPtr folder(g_path_get_dirname(path.c_str()));
    if (g_mkdir_with_parents(folder.get(), 0700) != 0) {
        return;
    }
    gsize length = 0;
    GCharPtr text(g_key_file_to_data(keys, &length, nullptr));
    // Replaced whole, so that a program starting meanwhile reads the old answers or the new.
    g_file_set_contents_full(path.c_str(), text.get(), static_cast<gssize>(length),
                             G_FILE_SET_CONTENTS_CONSISTENT, 0600, nullptr);
}

} // namespace

Result<> CachedProbeWorks(std::string_view name, const std::string& bubblewrap,
                          const std::function<Result<>()>& probe) {
    const std::string path = CacheFilePath();
    const std::string key(name);
    const std::string state = PresentState(bubblewrap);
    GKeyFilePtr keys = ReadTrustedFile(path);
    GCharPtr keptState(g_key_file_get_string(keys.get(), kGroup, kStateKey, nullptr));
    if (keptState && state == keptState.get()) {
        if (KeptAsWorking(keys.get(), key)) {
            return {};
        }
    } else {
        // Answers kept for another state say nothing of this one.
        keys.reset(g_key_file_new());
        g_key_file_set_string(keys.get(), kGroup, kStateKey, state.c_str());
    }
    TRY(probe());
    g_key_file_set_string(keys.get(), kGroup, key.c_str(), std::string(kWorks).c_str());
    KeepAnswers(keys.get(), path);
    return {};
}

} // namespace marrowbay
