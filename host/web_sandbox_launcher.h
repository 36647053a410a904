// SPDX-License-Identifier: MIT

#pragma once

// The launcher that the engine starts in bubblewrap's place when the program runs as root (see
// web_process_identity.h): it takes an unprivileged identity and becomes the real bubblewrap.
// Needs nothing but the C and C++ standard libraries, so that it is built on its own as a small
// executable (`marrowbay-web-launcher`) that starts at once; the program itself can serve as well.

#include <optional>
#include <string_view>
#include <sys/types.h>

namespace marrowbay {

// The engine starts bubblewrap by this path (it is built in), never through the search path.
inline constexpr char kEngineBubblewrap[] = "/usr/bin/bwrap";
// Set by the program for the launcher: "uid:gid" of the identity to take.
inline constexpr char kWebProcessIdentityVariable[] = "MARROWBAY_WEB_PROCESS_IDENTITY";

struct Identity {
    uid_t uid;
    gid_t gid;
};

// How many values a bubblewrap option takes, as the launcher reads the engine's arguments; nullopt
// for one it does not know (which it passes on unchanged).
std::optional<int> BubblewrapOptionValueCount(std::string_view option);

// Takes the identity for good: no supplementary groups, no way back to root. A bool and errno,
// not a Result: it also runs between fork and exec, where nothing may allocate.
bool TakeIdentity(const Identity& identity);

// Whether this start of the program is the engine starting its bubblewrap (as routed by the
// program).
bool IsWebSandboxLauncherStart(int argc, char** argv);

// The launcher: takes the unprivileged identity, leaves out of bubblewrap's arguments the folders
// that identity cannot reach (root's own, which the engine offers to the sandbox), lends the X
// authority file by its contents where nobody cannot read it, makes the sockets of the engine's
// D-Bus filters reachable, gives the web process an IPC namespace of its own (and root's uid in
// its own user namespace, which root's buses ask for), and becomes the real bubblewrap with the
// engine's arguments otherwise unchanged. Returns only when
// that fails: the exit status, after a message on standard error.
int RunWebSandboxLauncher(int argc, char** argv);

} // namespace marrowbay
