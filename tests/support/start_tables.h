#pragma once

// The sprites of each level page when it has loaded: id, box and picture, in the page's order.

#include "tests/support/game_page.h"

#include <string>
#include <vector>

namespace marrowbay::testing {

struct Sprite {
    std::string id;
    Box box;
    std::string picture;
};

inline const std::vector<Sprite> kLevelOneStart = {
    {"Layer0", {400, 0, 90, 400}, "wall.gif"},
    {"Layer1", {100, 60, 35, 35}, "Dogr"},
    {"Layer2", {100, 308, 45, 35}, "Fish1"},
    {"Layer3", {200, 308, 45, 35}, "Fish2"},
    {"Layer4", {300, 308, 45, 35}, "Fish1"},
    {"Layer5", {500, 308, 45, 35}, "Fish2"},
    {"Layer6", {600, 308, 45, 35}, "Fish1"},
    {"Layer7", {700, 308, 45, 35}, "Fish2"},
    {"Layer8", {300, 407, 45, 35}, "Fish1"},
    {"Layer9", {500, 407, 45, 35}, "Fish2"},
    {"Layer10", {600, 407, 45, 35}, "Fish1"},
    {"Layer11", {700, 407, 45, 35}, "Fish2"},
    {"Layeraward", {700, 107, 73, 48}, "Berry"},
    {"Layerdino1", {100, 500, 80, 30}, "Dino1r.gif"},
    {"Layerdino2", {700, 500, 80, 30}, "Dino1l.gif"},
};

inline const std::vector<Sprite> kLevelTwoStart = {
    {"Layer0", {400, 500, 144, 130}, "House1.gif"},
    {"Layer1", {600, 550, 36, 36}, "Dogr"},
    {"Layer2", {100, 8, 54, 72}, "Thief1"},
    {"Layer3", {200, 8, 54, 72}, "Thief2"},
    {"Layer4", {300, 8, 54, 72}, "Thief1"},
    {"Layer5", {400, 8, 54, 72}, "Thief2"},
    {"Layer6", {500, 8, 54, 72}, "Thief1"},
    {"Layer7", {600, 8, 54, 72}, "Thief2"},
    {"Layer8", {700, 8, 54, 72}, "Thief1"},
    {"Layer9", {300, 108, 54, 72}, "Thief2"},
    {"Layer10", {400, 108, 54, 72}, "Thief1"},
    {"Layer11", {500, 108, 54, 72}, "Thief2"},
    {"Layeraward", {700, 108, 73, 48}, "Berry"},
    {"Layerdino1", {100, 400, 120, 90}, "Bigdino2r.gif"},
    {"Layerdino2", {700, 400, 120, 90}, "Bigdino2l.gif"},
};

// The creatures of a table (the movers), in table order.
std::vector<Sprite> MoversOf(const std::vector<Sprite>& table);

} // namespace marrowbay::testing
