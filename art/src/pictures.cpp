// SPDX-License-Identifier: MIT

#include "art/src/pictures.h"

#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

// A figure that moves both ways: drawn facing right, mirrored within the `span` columns its
// box shows, on a canvas of width x height.
struct MovingFigure {
    const char* rightFile;
    const char* leftFile;
    GifPicture (*draw)();
    int span, width, height, delay;
};

constexpr MovingFigure kMovingFigures[] = {
    {"dogr.gif", "dogl.gif", DogRight, 35, 36, 36, 2},
    {"fish1.gif", "fish2.gif", FishRight, 45, 46, 34, 8},
    {"cat1r.gif", "cat1l.gif", CatRight, 80, 85, 41, 10},
    {"dino1r.gif", "dino1l.gif", DinoRight, 80, 80, 30, 25},
    {"bigdino2r.gif", "bigdino2l.gif", BigDinoRight, 120, 122, 92, 1},
    {"thief1.gif", "thief2.gif", ThiefRight, 54, 54, 72, 16},
};

} // namespace

Outcome<std::vector<NamedPicture>> GamePictures() {
    Outcome<GifPicture> house = House();
    if (!house) {
        return house.GetFailure();
    }
    std::vector<NamedPicture> out;
    for (const MovingFigure& figure : kMovingFigures) {
        const GifPicture right = figure.draw();
        out.push_back({figure.rightFile, right});
        out.push_back({figure.leftFile, MirrorPicture(right, figure.span, figure.width,
                                                      figure.height, figure.delay)});
    }
    out.push_back({"berry.gif", Berry()});
    out.push_back({"banana.gif", Banana()});
    out.push_back({"hamburg.gif", Hamburger()});
    out.push_back({"wall.gif", Wall()});
    out.push_back({"house1.gif", std::move(house.Value())});
    return out;
}

} // namespace art
