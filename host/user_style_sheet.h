// SPDX-License-Identifier: MIT

#pragma once

#include <webkit2/webkit2.h>

namespace marrowbay {

// Adds the host's user style sheet to every frame of every page. The stored pages are left as they
// are; a page's own rule for the same property keeps its choice:
// - every picture (img elements and CSS background images alike) drawn by nearest neighbour, so
//   that on a screen of scale 2 each picture pixel becomes a sharp 2x2 block instead of a blur;
//   text is not a picture and stays smooth;
// - underlines drawn straight through descenders: the engine would otherwise shape a link's text
//   again on every update of the page (the "Click to View" link, some 75 times a second in play)
//   to skip its underline around the glyphs, a third of the cost of the dog's step.
void AddUserStyleSheet(WebKitUserContentManager* content);

} // namespace marrowbay
