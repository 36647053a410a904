#pragma once

#include <string_view>

namespace marrowbay {

// The document-start script that lets a media element play a res address (or a bare name that
// resolves to one): WebKit's media player cannot load the scheme itself, so the bytes are fetched
// through the page's own address and given to the element as an object URL.
std::string_view MediaBridgeScript();

} // namespace marrowbay
