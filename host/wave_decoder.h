// SPDX-License-Identifier: MIT

#pragma once

// Stored WAVE sounds (PCM or Microsoft ADPCM) decoded by GStreamer into the one sample format the
// page sound player puts out. GLib and GStreamer only, no display.

#include "framework/result.h"

#include <cstdint>
#include <glib.h>
#include <stop_token>
#include <vector>

namespace marrowbay {

// The format every decoded sound has: interleaved signed 16-bit stereo at this rate, so that the
// player switches sounds without renegotiating. The stored sounds are recorded at this rate.
inline constexpr int kDecodedRate = 22050;
inline constexpr int kDecodedChannels = 2;

struct DecodedSound {
    std::vector<std::int16_t> samples; // kDecodedChannels per frame

    std::size_t Frames() const { return samples.size() / kDecodedChannels; }
    double Seconds() const { return static_cast<double>(Frames()) / kDecodedRate; }
};

// The whole sound, or an Error that says why not: the bytes are no sound GStreamer can decode (or
// decode to no samples at all), or stop was asked for before the decoding ended. Any thread.
Result<DecodedSound> DecodeWave(GBytes* bytes, std::stop_token stop = {});

} // namespace marrowbay
