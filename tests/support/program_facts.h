// SPDX-License-Identifier: MIT

#pragma once

// What the tests know of the program, taken from where the program has it, so that a test never
// restates a number the build sets.

#include "framework/build_config.h"

#include <string>

namespace marrowbay::testing {

// The key of the page the game opens on (Level I), as its res address and the page hook's
// reports write it.
inline const std::string kFirstPageKey = std::to_string(kFirstPageId);

} // namespace marrowbay::testing
