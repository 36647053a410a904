// SPDX-License-Identifier: MIT

#include "art/src/pictures.h"

#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"
#include "pages/stored_pictures.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace art {
namespace {

using marrowbay::StoredName;

// The canvas and frame delay of a left-facing picture whose own differ from its right-facing one's.
struct MirrorCanvas {
    int width, height, delay;
};

// A figure that moves both ways: drawn facing right, mirrored within the `span` columns its
// box shows, on the right-facing picture's canvas unless it has one of its own.
struct MovingFigure {
    StoredName right;
    StoredName left;
    GifPicture (*draw)();
    int span;
    std::optional<MirrorCanvas> leftCanvas = std::nullopt;
};

constexpr MovingFigure kMovingFigures[] = {
    {marrowbay::kDogRightPicture, marrowbay::kDogLeftPicture, DogRight, 35},
    {marrowbay::kFishRightPicture, marrowbay::kFishLeftPicture, FishRight, 45},
    {marrowbay::kCatRightPicture, marrowbay::kCatLeftPicture, CatRight, 80},
    {marrowbay::kDinoRightPicture, marrowbay::kDinoLeftPicture, DinoRight, 80},
    {marrowbay::kBigDinoRightPicture, marrowbay::kBigDinoLeftPicture, BigDinoRight, 120,
     MirrorCanvas{122, 92, 1}},
    {marrowbay::kThiefRightPicture, marrowbay::kThiefLeftPicture, ThiefRight, 54},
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
        // Every right-facing figure shows each frame for the same time.
        const MirrorCanvas canvas = figure.leftCanvas.value_or(
            MirrorCanvas{right.width, right.height, right.frames.front().delay});
        out.push_back({figure.right, right});
        out.push_back({figure.left, MirrorPicture(right, figure.span, canvas.width, canvas.height,
                                                  canvas.delay)});
    }
    for (const StillFigure& figure : kStillFigures) {
        out.push_back({figure.stored, figure.draw()});
    }
    out.push_back({kHouse, std::move(house.Value())});
    return out;
}

} // namespace art
