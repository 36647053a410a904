// SPDX-License-Identifier: MIT

#pragma once

// The game's pictures as the program stores them. The art tool writes these files (the left-facing
// ones mirrored from the right-facing ones) and the store's catalogue names them.

#include "pages/stored_name.h"

#include <array>

namespace marrowbay {

inline constexpr StoredName kDogRightPicture{"DOGR", "pictures/dogr.gif"};
inline constexpr StoredName kDogLeftPicture{"DOGL", "pictures/dogl.gif"};
inline constexpr StoredName kFishRightPicture{"FISH1", "pictures/fish1.gif"};
inline constexpr StoredName kFishLeftPicture{"FISH2", "pictures/fish2.gif"};
inline constexpr StoredName kCatRightPicture{"CAT1R.GIF", "pictures/cat1r.gif"};
inline constexpr StoredName kCatLeftPicture{"CAT1L.GIF", "pictures/cat1l.gif"};
inline constexpr StoredName kDinoRightPicture{"DINO1R.GIF", "pictures/dino1r.gif"};
inline constexpr StoredName kDinoLeftPicture{"DINO1L.GIF", "pictures/dino1l.gif"};
inline constexpr StoredName kBigDinoRightPicture{"BIGDINO2R.GIF", "pictures/bigdino2r.gif"};
inline constexpr StoredName kBigDinoLeftPicture{"BIGDINO2L.GIF", "pictures/bigdino2l.gif"};
inline constexpr StoredName kThiefRightPicture{"THIEF1", "pictures/thief1.gif"};
inline constexpr StoredName kThiefLeftPicture{"THIEF2", "pictures/thief2.gif"};
inline constexpr StoredName kBerryPicture{"BERRY", "pictures/berry.gif"};
inline constexpr StoredName kBananaPicture{"BANANA", "pictures/banana.gif"};
inline constexpr StoredName kHamburgerPicture{"HAMBURG", "pictures/hamburg.gif"};
inline constexpr StoredName kWallPicture{"WALL.GIF", "pictures/wall.gif"};
inline constexpr StoredName kHousePicture{"HOUSE1.GIF", "pictures/house1.gif"};

// Every stored picture, in the catalogue's order.
inline constexpr std::array kStoredPictureFiles = {
    kDogRightPicture,     kDogLeftPicture,     kFishRightPicture,  kFishLeftPicture,
    kCatRightPicture,     kCatLeftPicture,     kDinoRightPicture,  kDinoLeftPicture,
    kBigDinoRightPicture, kBigDinoLeftPicture, kThiefRightPicture, kThiefLeftPicture,
    kBerryPicture,        kBananaPicture,      kHamburgerPicture,  kWallPicture,
    kHousePicture};

} // namespace marrowbay
