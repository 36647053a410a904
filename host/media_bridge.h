// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace marrowbay {

// The document-start script that lets a media element play a res address (or a bare name that
// resolves to one): the element is not given the address; the request goes to the program's own
// sound output through the script message handler of host/page_sounds.h, while the element reads
// back its source, pause state and time and fires its events as if it played the sound itself.
// The script is host/media_bridge.js, bundled into the program and read on the first call.
std::string_view MediaBridgeScript();

} // namespace marrowbay
