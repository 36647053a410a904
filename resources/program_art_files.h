// SPDX-License-Identifier: MIT

#pragma once

// The program's own pictures as files of this folder: the art tool writes them and the program's
// resources name them. Data only, so that both may read it.

#include <string_view>

namespace marrowbay {

inline constexpr std::string_view kIconFile = "icon128.ico";     // the main frame's icon
inline constexpr std::string_view kSplashFile = "bitmap102.bmp"; // the splash picture

} // namespace marrowbay
