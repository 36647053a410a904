// SPDX-License-Identifier: MIT

#include "host/position_keys.h"

// Only the key value constants are used here, no GDK functions.
#include <algorithm>
#include <array>
#include <gdk/gdkkeysyms.h>
#include <utility>

namespace marrowbay {

namespace {

// The game's letters by the XKB keycode of their key on a US keyboard (evdev KEY_W 17, KEY_A 30,
// KEY_S 31, KEY_D 32, plus 8).
constexpr std::array<std::pair<unsigned, unsigned>, 4> kGameKeys{{
    {25, GDK_KEY_w},
    {38, GDK_KEY_a},
    {39, GDK_KEY_s},
    {40, GDK_KEY_d},
}};

} // namespace

std::optional<unsigned> GameLetterOfPosition(unsigned keyval, unsigned keycode, bool plain) {
    const bool gameLetter =
        std::ranges::find(kGameKeys, keyval, &std::pair<unsigned, unsigned>::second) !=
        kGameKeys.end();
    if (gameLetter || !plain) {
        return std::nullopt;
    }
    const auto it = std::ranges::find(kGameKeys, keycode, &std::pair<unsigned, unsigned>::first);
    if (it == kGameKeys.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace marrowbay
