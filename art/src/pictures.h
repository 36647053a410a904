// SPDX-License-Identifier: MIT
// The game's pictures under their stored names, each drawn in pictures/ (the left-facing ones
// mirrored here).
#pragma once

#include "art/src/failure.h"
#include "art/src/gif.h"

#include <string>
#include <vector>

namespace art {

struct NamedPicture {
    std::string file; // stored file name, e.g. "dogr.gif"
    GifPicture picture;
};

// Fails when a picture's text has a character the pixel face lacks.
Outcome<std::vector<NamedPicture>> GamePictures();

} // namespace art
