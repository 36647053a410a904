#pragma once

#include <webkit2/webkit2.h>

namespace marrowbay {

// Adds the style sheet that draws every picture of every page (img elements and CSS background
// images alike) by nearest neighbour, so that on a screen of scale 2 each picture pixel becomes a
// sharp 2x2 block instead of a blur. Text is not a picture and stays smooth. The stored pages are
// left as they are; a page that sets image-rendering itself keeps its own choice.
void AddPixelArtStyle(WebKitUserContentManager* content);

} // namespace marrowbay
