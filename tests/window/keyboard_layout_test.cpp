// SPDX-License-Identifier: MIT
// The game's keys on the keyboards players have, pressed for real through the X server: the keys
// at the W, A, S and D places of a French, a Dvorak and a Russian layout, the labelled keys with
// Caps Lock on, and Ctrl+N with the Russian group of "ru,us" active, Caps Lock and Num Lock on.
// The score read from the page says whether the dog moved: one point per step key, none for
// anything else.

#include "tests/support/process.h"
#include "tests/support/program_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

bool SetLayout(const std::vector<std::string>& arguments) {
    return RunToolOrFail("setxkbmap", arguments);
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> layout; // setxkbmap's arguments
    bool capsLock;
    std::vector<std::string> keys; // xdotool key names, each the key at its place in the layout
    int points;                    // what the keys score together
};

// Up, down, left, right: the dog ends where it started, whatever the keys.
const LayoutCase kLayouts[] = {
    {"US", {"us"}, false, {"w", "s", "a", "d"}, 4},
    {"US, Shift held", {"us"}, false, {"shift+w", "shift+s", "shift+a", "shift+d"}, 0},
    {"US, Caps Lock on", {"us"}, true, {"w", "s", "a", "d"}, 4},
    {"French, the keys at the W, A, S, D places", {"fr"}, false, {"z", "s", "q", "d"}, 4},
    {"French, the keys labelled W, A, S, D", {"fr"}, false, {"w", "s", "a", "d"}, 4},
    {"French, Caps Lock on", {"fr"}, true, {"z", "s", "q", "d"}, 4},
    {"French, other letters", {"fr"}, false, {"e", "x", "m"}, 0},
    {"Dvorak", {"us", "dvorak"}, false, {"comma", "o", "a", "e"}, 4},
    {"Russian beside US, Russian active",
     {"ru,us"},
     false,
     {"Cyrillic_tse", "Cyrillic_yeru", "Cyrillic_ef", "Cyrillic_ve"},
     4},
    {"Russian, Caps Lock on",
     {"ru,us"},
     true,
     {"Cyrillic_tse", "Cyrillic_yeru", "Cyrillic_ef", "Cyrillic_ve"},
     4},
};

TEST(KeyboardLayouts, TheKeysAtTheGamesPlacesMoveTheDogAndCtrlNStartsAnew) {
    ProgramSession game;
    ASSERT_TRUE(game.ReachLevelOne());

    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetLayout(c.layout));
        if (c.capsLock) {
            ASSERT_TRUE(game.Send({"Caps_Lock"}));
        }
        const int before = game.Latest().Number("score");
        ASSERT_TRUE(game.Type(c.keys));
        EXPECT_EQ(game.Latest().Number("score"), before + c.points);
        if (c.capsLock) {
            ASSERT_TRUE(game.Send({"Caps_Lock"}));
        }
    }

    // Ctrl+N by the key that is N in the US group, with the Russian group active and Caps Lock
    // and Num Lock on; Ctrl+Shift+N there is no accelerator and starts nothing.
    ASSERT_TRUE(SetLayout({"ru,us"}));
    ASSERT_TRUE(game.Send({"Caps_Lock", "Num_Lock"}));
    ASSERT_GT(game.Latest().Number("score"), 0);
    ASSERT_TRUE(game.Send({"ctrl+shift+Cyrillic_te"}));
    const int score = game.Latest().Number("score");
    ASSERT_TRUE(game.Type(
        std::vector<std::string>{"Cyrillic_ve"})); // on the same page: nothing started anew
    EXPECT_EQ(game.Latest().Number("score"), score + 1);
    ASSERT_TRUE(game.Send({"ctrl+Cyrillic_te"}));
    EXPECT_TRUE(game.WaitFor(
        [](const PageReport& s) { return s.event == "load" && s.Number("score") == 0; },
        "a new game"));
    ASSERT_TRUE(game.Send({"Caps_Lock", "Num_Lock"}));
}

} // namespace
} // namespace marrowbay::testing
