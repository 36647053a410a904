#pragma once

// Who the engine's web processes run as. Started by an ordinary user, bubblewrap gives the web
// process a user namespace of its own and no capabilities. Started by root it keeps root's user
// namespace and every capability, so the web process could read whatever root can. When the
// program runs as root, the engine's bubblewrap is therefore started through a launcher
// (web_sandbox_launcher.h), which takes the unprivileged identity `nobody` first and then becomes
// the real bubblewrap: the web process runs as nobody, without capabilities, as it would for an
// ordinary user.

namespace marrowbay {

// In the program, before anything else starts and while it has one thread: when it runs as root
// and the sandbox can run, has the engine start bubblewrap through the launcher, in a mount
// namespace of the program's own. The launcher is the small `marrowbay-web-launcher` where it is
// installed with the program (beside it, or in its libexec folder), otherwise the program's own
// file. Without root it does nothing. Says in the debug output what it did, or why the web
// process keeps root's identity (no unprivileged user, or bubblewrap cannot make a user namespace
// for one here).
void StartWebProcessesUnprivileged();

} // namespace marrowbay
