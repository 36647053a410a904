// SPDX-License-Identifier: MIT

#include "tests/support/start_tables.h"

#include <algorithm>
#include <iterator>

namespace marrowbay::testing {

// kStartTable is constexpr, so it is ready when the header's inline vectors call this during
// static initialization.
std::vector<Sprite> StartOf(Level level) {
    std::vector<Sprite> sprites;
    for (const StartRow& row : kStartTable) {
        const auto& [box, picture] = level == Level::One ? row.levelOne : row.levelTwo;
        sprites.push_back({row.id, box, picture});
    }
    return sprites;
}

std::vector<Sprite> MoversOf(const std::vector<Sprite>& table) {
    std::vector<Sprite> movers;
    std::copy_if(table.begin(), table.end(), std::back_inserter(movers), [](const Sprite& sprite) {
        return std::find(kMovers.begin(), kMovers.end(), sprite.id) != kMovers.end();
    });
    return movers;
}

} // namespace marrowbay::testing
