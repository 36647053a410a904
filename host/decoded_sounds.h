// SPDX-License-Identifier: MIT

#pragma once

// Each stored sound decoded once per run, on a thread of the program's own: the main loop never
// waits for GStreamer, neither for its start (which builds its plug-in registry on a fresh cache,
// seconds long) nor for a decoding. GStreamer starts with the first sound asked for.

#include "host/resource_store.h"
#include "host/wave_decoder.h"

#include <functional>
#include <memory>
#include <optional>

namespace marrowbay {

// What became of a sound: nullptr when it does not decode.
using SoundDecoded = std::function<void(std::shared_ptr<const DecodedSound>)>;

// Main thread only. The sound if it is decoded already (nullptr when it does not decode); nullopt
// while it is not known yet, and then done runs on the main loop, in the order asked, once it is.
// Decoding still under way when the program ends is abandoned, its thread joined.
std::optional<std::shared_ptr<const DecodedSound>> FindDecodedSound(const StoredResource& stored,
                                                                    SoundDecoded done);

} // namespace marrowbay
