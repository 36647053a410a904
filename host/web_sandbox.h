// SPDX-License-Identifier: MIT

#pragma once

// Whether the engine's web processes can run in their bubblewrap sandbox on this machine.

#include "framework/result.h"

namespace marrowbay {

// Nothing when the sandbox can run; otherwise an Error that says why not, in a short sentence
// (then the web processes run without it: no failure of the program's). Asks once per run:
// the programs the sandbox needs are looked for, bubblewrap is tried with the namespaces the web
// process gets (a container may forbid them even to root), and the player's paths the engine lends
// the web process must be within the player's reach (bubblewrap gives up on one that is not).
const Result<>& WebSandboxUsable();

} // namespace marrowbay
