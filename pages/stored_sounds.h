// SPDX-License-Identifier: MIT

#pragma once

// The game's sounds as the program stores them: each one's key in the store and its file in the
// bundle of pages. The art tool writes these files and the store's catalogue names them; data
// only, so that both may read it.

#include <array>
#include <string_view>

namespace marrowbay {

struct StoredSoundFile {
    std::string_view key;  // as the catalogue keeps it, in upper case (any case finds it)
    std::string_view file; // below pages/
};

inline constexpr StoredSoundFile kMusicFile{"S1.WAV", "sounds/s1.wav"};
inline constexpr StoredSoundFile kEatSoundFile{"EAT2.WAV", "sounds/eat2.wav"};
inline constexpr StoredSoundFile kAwardSoundFile{"TAKE2.WAV", "sounds/take2.wav"};

// Every stored sound, in the catalogue's order.
inline constexpr std::array kStoredSoundFiles = {kMusicFile, kEatSoundFile, kAwardSoundFile};

} // namespace marrowbay
