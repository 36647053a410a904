// SPDX-License-Identifier: MIT

#include "art/src/pictures.h"

#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"
#include "pages/stored_pictures.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace art {
namespace {

using marrowbay::StoredName;

// A figure that moves both ways: drawn facing right, mirrored within the `span` columns its
// box shows, on a canvas of width x height.
struct MovingFigure {
    StoredName right;
    StoredName left;
    GifPicture (*draw)();
    int span, width, height, delay;
};

constexpr MovingFigure kMovingFigures[] = {
    {marrowbay::kDogRightPicture, marrowbay::kDogLeftPicture, DogRight, 35, 36, 36, 2},
    {marrowbay::kFishRightPicture, marrowbay::kFishLeftPicture, FishRight, 45, 46, 34, 8},
    {marrowbay::kCatRightPicture, marrowbay::kCatLeftPicture, CatRight, 80, 85, 41, 10},
    {marrowbay::kDinoRightPicture, marrowbay::kDinoLeftPicture, DinoRight, 80, 80, 30, 25},
    {marrowbay::kBigDinoRightPicture, marrowbay::kBigDinoLeftPicture, BigDinoRight, 120, 122, 92,
     1},
    {marrowbay::kThiefRightPicture, marrowbay::kThiefLeftPicture, ThiefRight, 54, 54, 72, 16},
};

struct StillFigure {
    StoredName stored;
    GifPicture (*draw)();
};

constexpr StillFigure kStillFigures[] = {
    {marrowbay::kBerryPicture, Berry},
    {marrowbay::kBananaPicture, Banana},
    {marrowbay::kHamburgerPicture, Hamburger},
    {marrowbay::kWallPicture, Wall},
};

// Drawn apart from the others: its sign's text may hold a character the pixel face lacks.
constexpr StoredName kHouse = marrowbay::kHousePicture;

// Every picture this file makes, in the order it makes them.
constexpr auto kMadePictures = [] {
    std::array<StoredName, 2 * std::size(kMovingFigures) + std::size(kStillFigures) + 1> made{};
    auto next = made.begin();
    for (const MovingFigure& figure : kMovingFigures) {
        *next++ = figure.right;
        *next++ = figure.left;
    }
    for (const StillFigure& figure : kStillFigures) {
        *next++ = figure.stored;
    }
    *next = kHouse;
    return made;
}();
static_assert(std::ranges::equal(kMadePictures, marrowbay::kStoredPictureFiles),
              "every stored picture has its maker here, in the catalogue's order");

} // namespace

Outcome<std::vector<NamedPicture>> GamePictures() {
    Outcome<GifPicture> house = House();
    if (!house) {
        return house.GetFailure();
    }
    std::vector<NamedPicture> out;
    for (const MovingFigure& figure : kMovingFigures) {
        const GifPicture right = figure.draw();
        out.push_back({figure.right, right});
        out.push_back({figure.left, MirrorPicture(right, figure.span, figure.width, figure.height,
                                                  figure.delay)});
    }
    for (const StillFigure& figure : kStillFigures) {
        out.push_back({figure.stored, figure.draw()});
    }
    out.push_back({kHouse, std::move(house.Value())});
    return out;
}

} // namespace art
