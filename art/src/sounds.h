// SPDX-License-Identifier: MIT
// The game's sounds, synthesized from the note lists and recipes in sounds.cpp.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

inline constexpr int kRate = 22050;
inline constexpr std::size_t kMusicFrames = 349439;
inline constexpr std::size_t kEatSamples = 38400;
inline constexpr std::size_t kAwardSamples = 82176;

// Background tune, interleaved stereo, kMusicFrames frames that repeat seamlessly.
std::vector<std::int16_t> Music();
// A creature caught the dog: chomps and a falling squeak.
std::vector<std::int16_t> EatSound();
// An award was taken: a rising arpeggio into a fanfare.
std::vector<std::int16_t> AwardSound();

} // namespace art
