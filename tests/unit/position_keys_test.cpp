// SPDX-License-Identifier: MIT

#include "host/position_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <optional>

namespace marrowbay {
namespace {

// XKB keycodes of a few keys: the W, A, S, D places and others the layouts below move letters to.
constexpr unsigned kW = 25, kA = 38, kS = 39, kD = 40, kQ = 24, kZ = 52, kE = 26, kN = 57;

struct PositionCase {
    const char* name;
    unsigned keyval;
    unsigned keycode;
    bool plain;
    std::optional<unsigned> letter;
};

TEST(PositionKeys, TheKeysAtTheGamesPlacesGiveItsLetters) {
    const PositionCase cases[] = {
        // US: the letters are the game's already.
        {"US w", GDK_KEY_w, kW, true, std::nullopt},
        {"US a", GDK_KEY_a, kA, true, std::nullopt},
        {"US e", GDK_KEY_e, kE, true, std::nullopt},
        // Caps Lock: the same places, upper-case letters.
        {"Caps Lock W", GDK_KEY_W, kW, true, GDK_KEY_w},
        {"Caps Lock A", GDK_KEY_A, kA, true, GDK_KEY_a},
        {"Caps Lock S", GDK_KEY_S, kS, true, GDK_KEY_s},
        {"Caps Lock D", GDK_KEY_D, kD, true, GDK_KEY_d},
        {"Caps Lock E", GDK_KEY_E, kE, true, std::nullopt},
        // Shift+W typed on purpose stays upper-case.
        {"Shift+W", GDK_KEY_W, kW, false, std::nullopt},
        {"Ctrl+S", GDK_KEY_s, kS, false, std::nullopt},
        // AZERTY: z and q at the W and A places, w and a elsewhere, kept as they are.
        {"AZERTY z at W", GDK_KEY_z, kW, true, GDK_KEY_w},
        {"AZERTY q at A", GDK_KEY_q, kA, true, GDK_KEY_a},
        {"AZERTY s", GDK_KEY_s, kS, true, std::nullopt},
        {"AZERTY w at Z", GDK_KEY_w, kZ, true, std::nullopt},
        {"AZERTY a at Q", GDK_KEY_a, kQ, true, std::nullopt},
        // Dvorak: comma, a, o, e.
        {"Dvorak comma at W", GDK_KEY_comma, kW, true, GDK_KEY_w},
        {"Dvorak o at S", GDK_KEY_o, kS, true, GDK_KEY_s},
        {"Dvorak e at D", GDK_KEY_e, kD, true, GDK_KEY_d},
        // Russian: tse, ef, yeru, ve.
        {"Russian tse", GDK_KEY_Cyrillic_tse, kW, true, GDK_KEY_w},
        {"Russian ef", GDK_KEY_Cyrillic_ef, kA, true, GDK_KEY_a},
        {"Russian yeru", GDK_KEY_Cyrillic_yeru, kS, true, GDK_KEY_s},
        {"Russian VE with Caps Lock", GDK_KEY_Cyrillic_VE, kD, true, GDK_KEY_d},
        {"Russian te at N", GDK_KEY_Cyrillic_te, kN, true, std::nullopt},
        {"Shift+Russian TSE", GDK_KEY_Cyrillic_TSE, kW, false, std::nullopt},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(GameLetterOfPosition(c.keyval, c.keycode, c.plain), c.letter) << c.name;
    }
}

} // namespace
} // namespace marrowbay
