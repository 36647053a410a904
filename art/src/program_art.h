// The program's own pictures: application icon 128 and the splash bitmap 102.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

std::vector<std::uint8_t> ApplicationIcon();
std::vector<std::uint8_t> SplashBitmap();

} // namespace art
