// SPDX-License-Identifier: MIT

#pragma once

namespace marrowbay {

// The program's own process draws nothing through GL: the game's view paints without compositing
// (`CreateGameWebView`). Making its web context, the engine still opens an EGL display in the
// process that makes it, which loads the GL driver (Mesa with LLVM: some 10 MiB of private memory
// and a start of software rendering threads) for nothing. The web processes, which do need a
// display, are started later and must find the driver.

// Hides the EGL drivers from the process until `RestoreGlDriverSearch`. Call while the program has
// one thread. A player's own setting of the variable it uses is kept, and then nothing is hidden.
void HideGlDriverUntilTheWebContextIsMade();

// Lets processes started from here on (the web processes) find the EGL drivers again.
void RestoreGlDriverSearch();

} // namespace marrowbay
