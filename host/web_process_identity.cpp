// SPDX-License-Identifier: MIT

#include "host/web_process_identity.h"

#include "framework/build_config.h"
#include "framework/gobject_ptr.h"
#include "framework/result.h"
#include "framework/trace.h"
#include "host/resource_address.h"
#include "host/web_sandbox.h"
#include "host/web_sandbox_launcher.h"
#include "host/web_sandbox_probe_cache.h"

#include <cerrno>
#include <glib.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

// Whether a command (a null-terminated argv) ends well when run by the identity, quietly.
bool SucceedsAs(const Identity& identity, const char* const* argv) {
    gint status = 0;
    Identity copy = identity;
    const gboolean spawned = g_spawn_sync(
        "/", const_cast<gchar**>(argv), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        +[](gpointer data) {
            if (!TakeIdentity(*static_cast<Identity*>(data))) {
                _exit(126);
            }
        },
        &copy, nullptr, nullptr, &status, nullptr);
    return spawned && g_spawn_check_wait_status(status, nullptr);
}

// Refuses an identity for which bubblewrap cannot make its namespaces (a user namespace among
// them), tried with the namespaces the web process gets.
Result<> BubblewrapRunsAs(const Identity& identity) {
    GCharPtr truth(g_find_program_in_path("true"));
    if (!truth) {
        return Error{"no 'true' program to try bubblewrap with"};
    }
    const char* argv[] = {kEngineBubblewrap,
                          "--ro-bind",
                          "/",
                          "/",
                          "--dev",
                          "/dev",
                          "--proc",
                          "/proc",
                          "--unshare-all",
                          "--die-with-parent",
                          "--",
                          truth.get(),
                          nullptr};
    if (!SucceedsAs(identity, argv)) {
        return Error{"bubblewrap cannot make a user namespace for an unprivileged user here"};
    }
    return {};
}

// Whether the identity can open a path (for writing too, when asked), as the web process will.
bool OpenableAs(const Identity& identity, const std::string& path, bool forWriting) {
    GCharPtr test(g_find_program_in_path("test"));
    if (!test) {
        return false;
    }
    const char* argv[] = {test.get(), forWriting ? "-w" : "-r", path.c_str(), nullptr};
    return SucceedsAs(identity, argv);
}

// Refuses an identity that cannot reach the Wayland socket (root's session keeps it in root's own
// runtime folder). On X11 the launcher lends the web process nothing of the display.
Result<> WaylandReachableAs(const Identity& identity) {
    if (const char* wayland = g_getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
        std::string socket = wayland;
        if (!g_path_is_absolute(wayland)) {
            socket = std::string(g_get_user_runtime_dir()) + "/" + wayland;
        }
        if (!OpenableAs(identity, socket, true)) {
            return Error{"an unprivileged user cannot reach the Wayland display " + socket};
        }
    }
    return {};
}

// The small launcher installed with the program, beside its file or in its libexec folder; nullopt
// when there is none. Root runs it, so only a file as safe as the program's own is taken: a
// regular executable file of the program file's owner that no one else may write.
std::optional<std::string> SmallLauncherOf(const std::string& program) {
    struct stat programStatus {};
    if (stat(program.c_str(), &programStatus) != 0) {
        return std::nullopt;
    }
    GCharPtr folder(g_path_get_dirname(program.c_str()));
    for (const std::string_view relative : {kWebLauncherBesideProgram, kWebLauncherFromProgram}) {
        GCharPtr path(g_canonicalize_filename(std::string(relative).c_str(), folder.get()));
        struct stat status {};
        if (stat(path.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            (status.st_mode & S_IXUSR) != 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
            status.st_uid == programStatus.st_uid) {
            return std::string(path.get());
        }
    }
    return std::nullopt;
}

// Routes the engine's bubblewrap through the launcher and gives the launcher's path; or says why
// not.
Result<std::string> RouteThroughLauncher() {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0 || nobody->pw_gid == 0) {
        return Error{"there is no unprivileged user 'nobody'"};
    }
    const Identity identity{nobody->pw_uid, nobody->pw_gid};
    // Bubblewrap's answer is kept between runs (web_sandbox_probe_cache.h).
    TRY(CachedProbeWorks("as-" + std::to_string(identity.uid), kEngineBubblewrap,
                         [&] { return BubblewrapRunsAs(identity); }));
    // Without its display the web process could not start, and the program would end with it.
    TRY(WaylandReachableAs(identity));
    // The program's file by its path: once the program has a mount namespace of its own, its
    // running file belongs to the one it left, which a bind cannot take from.
    const auto program = ProgramFilePath();
    if (!program) {
        return Error{"the program's own file is not known: " + program.GetError().what};
    }
    // The small launcher starts in a few milliseconds; the program's own file, which loads the
    // whole toolkit and engine first, takes a tenth of a second or more, and the engine starts
    // bubblewrap twice before the first page (its D-Bus filter, then the web process).
    std::string launcher = SmallLauncherOf(*program).value_or(*program);
    // Only this process sees the launcher in bubblewrap's place; mounts made elsewhere still
    // reach it.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0) {
        return ErrnoError(errno, "no mount namespace of the program's own");
    }
    if (mount(launcher.c_str(), kEngineBubblewrap, nullptr, MS_BIND, nullptr) != 0) {
        return ErrnoError(errno, "bubblewrap cannot be routed through the launcher");
    }
    const std::string value = std::to_string(identity.uid) + ":" + std::to_string(identity.gid);
    g_setenv(kWebProcessIdentityVariable, value.c_str(), TRUE);
    return launcher;
}

void StartWebProcessesUnprivileged() {
    // Without root there is no root's identity to keep from the web process; without the sandbox
    // no bubblewrap to route.
    if (geteuid() != 0 || !WebSandboxUsable()) {
        return;
    }
    const auto launcher = RouteThroughLauncher();
    if (!launcher) {
        DebugLine("Web process keeps root's identity: " + launcher.GetError().what);
        return;
    }
    DebugLine("Web process runs as nobody, started through " + *launcher);
}

} // namespace

std::optional<int> FenceRootsWebProcesses(int argc, char** argv) {
    if (IsWebSandboxLauncherStart(argc, argv)) {
        return RunWebSandboxLauncher(argc, argv);
    }
    StartWebProcessesUnprivileged();
    return std::nullopt;
}

} // namespace marrowbay
