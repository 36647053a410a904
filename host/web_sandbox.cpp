// SPDX-License-Identifier: MIT

#include "host/web_sandbox.h"

#include "framework/gobject_ptr.h"
#include "host/web_sandbox_probe_cache.h"

#include <cerrno>
#include <glib.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace marrowbay {

namespace {

// The player's files and folders that the engine lends its web process, where they exist: the
// display's, the sound server's, the fonts' and the toolkit's, found from the same variables the
// engine reads.
std::vector<std::string> LentPaths() {
    const std::string home = g_get_home_dir();
    const std::string runtime = g_get_user_runtime_dir();
    const std::string config = g_get_user_config_dir();
    const std::string data = g_get_user_data_dir();
    const std::string cache = g_get_user_cache_dir();
    const char* authority = g_getenv("XAUTHORITY");
    std::vector<std::string> paths = {
        authority ? authority : home + "/.Xauthority",
        runtime + "/pulse",
        config + "/pulse",
        config + "/fontconfig",
        config + "/gtk-3.0",
        home + "/.pulse",
        home + "/.asoundrc",
        home + "/.fontconfig",
        home + "/.fonts.conf",
        home + "/.fonts",
        home + "/.themes",
        home + "/.icons",
        data + "/fonts",
        data + "/themes",
        data + "/gstreamer-1.0",
        cache,
        cache + "/fontconfig",
        cache + "/gstreamer-1.0",
    };
    if (const char* wayland = g_getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
        paths.push_back(g_path_is_absolute(wayland) ? wayland : runtime + "/" + wayland);
    }
    if (const char* pulse = g_getenv("PULSE_SERVER"); pulse && g_str_has_prefix(pulse, "unix:")) {
        paths.emplace_back(pulse + 5);
    }
    if (const char* pulseConfig = g_getenv("PULSE_CLIENTCONFIG")) {
        paths.emplace_back(pulseConfig);
    }
    return paths;
}

// Refuses a lent path that this user cannot reach (one behind a folder of another user's):
// bubblewrap gives up on it, and the web process with it, where it would only skip a missing one.
Result<> LentPathsReachable() {
    for (const auto& path : LentPaths()) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 && (errno == EACCES || errno == EPERM)) {
            return Error{"the web process would be lent " + path +
                         ", which this user cannot reach"};
        }
    }
    return {};
}

Result<> TryBubblewrap(const char* bwrap, const char* truth);

Result<> CheckWebSandbox() {
    // The engine's own switch; it wins over ours.
    if (g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS")) {
        return Error{"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS is set"};
    }
    // The engine finds both programs on the search path.
    GCharPtr bwrap(g_find_program_in_path("bwrap"));
    if (!bwrap) {
        return Error{"bubblewrap (bwrap) is not installed"};
    }
    GCharPtr proxy(g_find_program_in_path("xdg-dbus-proxy"));
    if (!proxy) {
        return Error{"xdg-dbus-proxy is not installed"};
    }
    GCharPtr truth(g_find_program_in_path("true"));
    if (!truth) {
        return Error{"no 'true' program to try bubblewrap with"};
    }
    // Bubblewrap's answer is kept between runs (web_sandbox_probe_cache.h).
    TRY(CachedProbeWorks("sandbox", bwrap.get(),
                         [&] { return TryBubblewrap(bwrap.get(), truth.get()); }));
    return LentPathsReachable();
}

// Whether bubblewrap can make the namespaces the web process gets (a container may forbid them
// even to root): nothing when it can, otherwise why not.
Result<> TryBubblewrap(const char* bwrap, const char* truth) {
    const char* argv[] = {
        bwrap,           "--ro-bind",         "/",  "/",   "--dev", "/dev", "--proc", "/proc",
        "--unshare-all", "--die-with-parent", "--", truth, nullptr};
    gchar* errorText = nullptr;
    gint status = 0;
    GErrorOut error;
    const gboolean spawned =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                     nullptr, nullptr, nullptr, &errorText, &status, error);
    GCharPtr errorOwned(errorText);
    if (!spawned) {
        return Error{std::string("bubblewrap could not be started: ") + error.message()};
    }
    if (!g_spawn_check_wait_status(status, nullptr)) {
        std::string reason = "bubblewrap cannot make its namespaces here";
        if (errorText && *errorText) {
            std::string detail(g_strstrip(errorText));
            reason += " (" + detail.substr(0, detail.find('\n')) + ")";
        }
        return Error{reason};
    }
    return {};
}

} // namespace

const Result<>& WebSandboxUsable() {
    static const Result<> usable = CheckWebSandbox();
    return usable;
}

} // namespace marrowbay
