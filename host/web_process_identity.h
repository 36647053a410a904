// SPDX-License-Identifier: MIT

#pragma once

// Who the engine's web processes run as. Started by an ordinary user, bubblewrap gives the web
// process a user namespace of its own and no capabilities. Started by root it keeps root's user
// namespace and every capability, so the web process could read whatever root can. When the
// program runs as root, the engine's bubblewrap is therefore started through a launcher
// (web_sandbox_launcher.h), which takes the unprivileged identity `nobody` first and then becomes
// the real bubblewrap: the web process runs as nobody, without capabilities, as it would for an
// ordinary user.

#include <optional>

namespace marrowbay {

// For main, first thing, while the program has one thread (the mount namespace it may make is then
// every thread's). When this start is the engine starting its bubblewrap through the program's own
// file (root only, where the small launcher is not installed), runs the launcher and gives its
// exit status. Otherwise gives nullopt, for the program to go on, once it has, when the program
// runs as root and the sandbox can run, had the engine start bubblewrap through the launcher, in a
// mount namespace of the program's own. The launcher is the small `marrowbay-web-launcher` where
// it is installed with the program (beside it, or in its libexec folder), otherwise the program's
// own file. Without root it does nothing. Says in the debug output what it did, or why the web
// process keeps root's identity (no unprivileged user, bubblewrap cannot make a user namespace for
// one here, or the Wayland display is out of its reach).
std::optional<int> FenceRootsWebProcesses(int argc, char** argv);

} // namespace marrowbay
