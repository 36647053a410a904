// SPDX-License-Identifier: MIT

#pragma once

// The web view that shows this program's stored pages.

#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay {

// A new WebKitWebView ready to show this program's stored pages: an ephemeral WebKitWebContext
// with the "res" scheme registered (serving only this program's own file, each entry with the
// pages' content security policy) and its web process in the sandbox where the machine allows,
// the media bridge script injected at document start with the program's sound output behind it
// (host/page_sounds.h), website policies with autoplay WEBKIT_AUTOPLAY_ALLOW. The view opens only
// this program's own res addresses. Returns a floating reference like webkit_web_view_new().
WebKitWebView* CreateGameWebView();

// What the game shows for a load of the view's that failed: nothing for a load that another one
// replaced or that the view refused to open (false, the engine's way stands); otherwise a short
// text of its own in the failed page's place, since the engine's error page repeats the address
// and with it the program's path (true). The game's view calls it from its HTML view's
// OnNavigateError.
bool ShowLoadErrorPage(WebKitWebView* view, const std::string& url, const GError* error);

} // namespace marrowbay
