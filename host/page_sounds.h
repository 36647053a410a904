// SPDX-License-Identifier: MIT

#pragma once

// The sounds of a game web view's pages, played in this process. The media bridge script of each
// page (host/media_bridge.h) posts what the page's sound element is given to the script message
// handler kPageSoundHandler; the view's one SoundOutput plays the stored sound it names, decoded
// once per run, and the sound ends with the page. The engine itself then plays nothing: each
// audio context or media element that plays in a page registers a media player on the session
// bus in the web process, and that connection outlives the page.

#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay {

inline constexpr const char* kPageSoundHandler = "marrowbaySound";

// Plays the sounds of the view's pages from now on; the view owns what this makes. Only this
// program's own stored sounds are played, as the res scheme serves them.
void ConnectPageSounds(WebKitWebView* view, WebKitUserContentManager* content);

// What the view's page plays now, as the page gave it (the resolved res address), and whether it
// loops; an empty address when nothing plays.
struct PageSoundState {
    std::string address;
    bool loop = false;
};
PageSoundState PageSoundPlaying(WebKitWebView* view);

} // namespace marrowbay
