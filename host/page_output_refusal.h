// SPDX-License-Identifier: MIT

#pragma once

// What a page may not hand to the desktop: a print job (the toolkit's print dialog would ask the
// printer service on the network, and "Print to File" writes wherever the player clicks) and the
// clipboard or the primary selection (a page could put there whatever the player pastes next).

#include <webkit2/webkit2.h>

namespace marrowbay {

// Answers the view's print requests (window.print() among them) itself: no dialog, no job.
void RefusePagePrinting(WebKitWebView* view);

// Keeps the page's copy and cut from the clipboard, and its selections from the primary
// selection, in every frame.
void RefusePageClipboardWrites(WebKitUserContentManager* content);

} // namespace marrowbay
