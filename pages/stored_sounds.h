// SPDX-License-Identifier: MIT

#pragma once

// The game's sounds as the program stores them. The art tool writes these files and the store's
// catalogue names them.

#include "pages/stored_name.h"

#include <array>

namespace marrowbay {

inline constexpr StoredName kMusicFile{"S1.WAV", "sounds/s1.wav"};
inline constexpr StoredName kEatSoundFile{"EAT2.WAV", "sounds/eat2.wav"};
inline constexpr StoredName kAwardSoundFile{"TAKE2.WAV", "sounds/take2.wav"};

// Every stored sound, in the catalogue's order.
inline constexpr std::array kStoredSoundFiles = {kMusicFile, kEatSoundFile, kAwardSoundFile};

} // namespace marrowbay
