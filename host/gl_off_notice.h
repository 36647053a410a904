// SPDX-License-Identifier: MIT

#pragma once

namespace marrowbay {

// With GDK's GL turned off (shell/main.cpp), the engine's check whether it may composite fails,
// and it says so with a warning on every start: "Disabled hardware acceleration because GTK
// failed to initialize GL: GL support disabled via GDK_DEBUG." That says only what the program
// chose (the view never composites), so that one warning of the program's own process is dropped;
// every other message is written as GLib writes it.
void DropGlOffNotice();

} // namespace marrowbay
