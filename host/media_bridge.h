#pragma once

#include <string_view>

namespace marrowbay {

// The document-start script that lets a media element play a res address (or a bare name that
// resolves to one): WebKit's media player cannot load the scheme itself, so the bytes are fetched
// through the page's own address, decoded once and played through one audio context, while the
// element reads back its source, pause state and time as if it played them itself.
std::string_view MediaBridgeScript();

} // namespace marrowbay
