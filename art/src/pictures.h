// The game's pictures, drawn frame by frame from the code in pictures.cpp.
#pragma once

#include "art/src/gif.h"

#include <string>
#include <vector>

namespace art {

struct NamedPicture {
    std::string file; // stored file name, e.g. "dogr.gif"
    GifPicture picture;
};

std::vector<NamedPicture> GamePictures();

} // namespace art
