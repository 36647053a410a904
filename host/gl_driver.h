// SPDX-License-Identifier: MIT

#pragma once

namespace marrowbay {

// The program's own process draws nothing through GL: the game's view paints without compositing
// (`CreateGameWebView`). Yet GDK, opening an X display, would load the GL driver to pick visuals
// suited to GL (some 40 ms of start-up), and the engine, making its web context, opens an EGL
// display in the process that makes it, which loads Mesa with LLVM (some 10 MiB of private memory
// and a start of software rendering threads), both for nothing. The web processes, which do need a
// display, are started later and must find the driver.

// Keeps the GL driver out of this process: GDK's GL off (and the engine's warning on every start
// that it is, which says only what the program chose, dropped), and the EGL drivers hidden until
// `RestoreGlDriverSearch`. Call while the program has one thread. A player's own setting of either
// variable is kept, and then that part is left as the player has it.
void KeepGlDriverOutOfThisProcess();

// Lets processes started from here on (the web processes) find the EGL drivers again.
void RestoreGlDriverSearch();

} // namespace marrowbay
