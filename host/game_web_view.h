#pragma once

// The web view that shows this program's stored pages.

#include <webkit2/webkit2.h>

namespace marrowbay {

// A new WebKitWebView ready to show this program's stored pages: an ephemeral WebKitWebContext
// with the "res" scheme registered (serving only this program's own file, each entry with the
// pages' content security policy) and its web process in the sandbox where the machine allows,
// the media bridge script injected at document start with the program's sound output behind it
// (host/page_sounds.h), website policies with autoplay WEBKIT_AUTOPLAY_ALLOW. The view opens only
// this program's own res addresses and shows a short text of its own for a load that failed.
// Returns a floating reference like webkit_web_view_new().
WebKitWebView* CreateGameWebView();

} // namespace marrowbay
