// SPDX-License-Identifier: MIT

#pragma once

// The sprites of each level page when it has loaded: id, box and picture, in the page's order.

#include "tests/support/game_page.h"

#include <string>
#include <utility>
#include <vector>

namespace marrowbay::testing {

struct Sprite {
    std::string id;
    Box box;
    std::string picture;
};

// Each sprite's id, then its box and picture on Level I, then on Level II.
struct StartRow {
    const char* id;
    std::pair<Box, const char*> levelOne;
    std::pair<Box, const char*> levelTwo;
};
inline constexpr StartRow kStartTable[] = {
    {"Layer0", {{400, 0, 90, 400}, "wall.gif"}, {{400, 500, 144, 130}, "House1.gif"}},
    {"Layer1", {{100, 60, 35, 35}, "Dogr"}, {{600, 550, 36, 36}, "Dogr"}},
    {"Layer2", {{100, 308, 45, 35}, "Fish1"}, {{100, 8, 54, 72}, "Thief1"}},
    {"Layer3", {{200, 308, 45, 35}, "Fish2"}, {{200, 8, 54, 72}, "Thief2"}},
    {"Layer4", {{300, 308, 45, 35}, "Fish1"}, {{300, 8, 54, 72}, "Thief1"}},
    {"Layer5", {{500, 308, 45, 35}, "Fish2"}, {{400, 8, 54, 72}, "Thief2"}},
    {"Layer6", {{600, 308, 45, 35}, "Fish1"}, {{500, 8, 54, 72}, "Thief1"}},
    {"Layer7", {{700, 308, 45, 35}, "Fish2"}, {{600, 8, 54, 72}, "Thief2"}},
    {"Layer8", {{300, 407, 45, 35}, "Fish1"}, {{700, 8, 54, 72}, "Thief1"}},
    {"Layer9", {{500, 407, 45, 35}, "Fish2"}, {{300, 108, 54, 72}, "Thief2"}},
    {"Layer10", {{600, 407, 45, 35}, "Fish1"}, {{400, 108, 54, 72}, "Thief1"}},
    {"Layer11", {{700, 407, 45, 35}, "Fish2"}, {{500, 108, 54, 72}, "Thief2"}},
    {"Layeraward", {{700, 107, 73, 48}, "Berry"}, {{700, 108, 73, 48}, "Berry"}},
    {"Layerdino1", {{100, 500, 80, 30}, "Dino1r.gif"}, {{100, 400, 120, 90}, "Bigdino2r.gif"}},
    {"Layerdino2", {{700, 500, 80, 30}, "Dino1l.gif"}, {{700, 400, 120, 90}, "Bigdino2l.gif"}},
};

// The start of one level, in the page's order.
std::vector<Sprite> StartOf(Level level);
inline const std::vector<Sprite> kLevelOneStart = StartOf(Level::One);
inline const std::vector<Sprite> kLevelTwoStart = StartOf(Level::Two);

// The creatures of a table (the movers), in table order.
std::vector<Sprite> MoversOf(const std::vector<Sprite>& table);

} // namespace marrowbay::testing
