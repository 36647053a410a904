// SPDX-License-Identifier: MIT
// Every picture of the game, each drawn frame by frame in a file of its own (facing right where
// it moves; pictures.cpp mirrors those).
#pragma once

#include "art/src/failure.h"
#include "art/src/gif.h"

namespace art {

GifPicture DogRight();
GifPicture FishRight();
GifPicture CatRight();
GifPicture DinoRight();
GifPicture BigDinoRight();
GifPicture ThiefRight();
GifPicture Berry();
GifPicture Banana();
GifPicture Hamburger();
GifPicture Wall();
// Fails when the kennel's sign has a character the pixel face lacks.
Outcome<GifPicture> House();

} // namespace art
