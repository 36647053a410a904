// SPDX-License-Identifier: MIT
// The program's own pictures: application icon 128 and the splash bitmap 102.
#pragma once

#include "art/src/failure.h"

#include <cstdint>
#include <vector>

namespace art {

std::vector<std::uint8_t> ApplicationIcon();
// Fails when a text of it has a character the pixel face lacks.
Outcome<std::vector<std::uint8_t>> SplashBitmap();

} // namespace art
