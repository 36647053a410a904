// SPDX-License-Identifier: MIT

#pragma once

// The sound requests of the page's media bridge (host/media_bridge.js), read as untrusted text:
// whatever the web process sends, a request names one of the stored sounds or is refused. The
// bridge sends one short line per request:
//   stop
//   load <address>
//   play <loop> <offset> <address>
// <loop> is 0 or 1, <offset> seconds into the sound as decimal digits with an optional fraction,
// <address> a res address of the sound. Single spaces, no other characters around them. GLib
// only, no display.

#include "framework/result.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marrowbay {

// The longest line the bridge sends: the op, the loop flag, the offset and the longest address the
// res scheme serves. A longer message is refused before anything else is looked at.
inline constexpr std::size_t kMaxBridgeMessageLength = 64 + kMaxResourceAddressLength;
// The longest offset written: more digits say nothing a sound's length can use.
inline constexpr std::size_t kMaxBridgeOffsetLength = 16;

enum class BridgeOp { Stop, Load, Play };

struct BridgeRequest {
    BridgeOp op = BridgeOp::Stop;
    std::string address; // empty for Stop
    bool loop = false;
    double offset = 0.0; // finite, 0 or more
};

// Reads one message: the request, or an Error whose words are the reason it is refused, a few
// words and no part of the message ("too long", "unknown request", ...). Work and memory bounded
// by kMaxBridgeMessageLength whatever its size.
Result<BridgeRequest> ReadBridgeMessage(std::string_view text);

// The stored sound a request's address names, served as the res scheme serves it for the program
// at programPath; nullopt for anything else (another file, no entry, a page or a picture).
std::optional<StoredResource> StoredSoundAt(std::string_view address, std::string_view programPath);

} // namespace marrowbay
