// SPDX-License-Identifier: MIT
// The game's pictures under their stored names (pages/stored_pictures.h), each drawn in pictures/
// (the left-facing ones mirrored here), in the catalogue's order.
#pragma once

#include "art/src/failure.h"
#include "art/src/gif.h"
#include "pages/stored_name.h"

#include <vector>

namespace art {

struct NamedPicture {
    marrowbay::StoredName stored; // one of pages/stored_pictures.h
    GifPicture picture;
};

// Fails when a picture's text has a character the pixel face lacks.
Outcome<std::vector<NamedPicture>> GamePictures();

} // namespace art
