// SPDX-License-Identifier: MIT
// The page's screen is the monitor the main window is on, here under headless sway with two
// outputs of different sizes: the session's own of 1920x1080 and a second one of 1280x720 made
// beside it. The page reads the figures of the output the window is on, also after the window
// moves to the other one, and a new game there keeps them. (On X11 the same code follows the
// configure events of a move; Xvfb's one output cannot be made into two monitors GDK reports.)

#include "tests/support/process.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

struct Output {
    const char* name;
    int width;
    int height;
    // The page's screen: width, height, available width and height, as the hook reports them.
    std::string Figures() const {
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        return w + "," + h + "," + w + "," + h;
    }
};

constexpr Output kLarge{"HEADLESS-1", 1920, 1080};
constexpr Output kSmall{"HEADLESS-2", 1280, 720};

bool Sway(const std::vector<std::string>& command) {
    return RunToolOrFail("swaymsg", command);
}

bool MakeSecondOutput() {
    return Sway({"create_output"}) &&
           Sway({"output", kSmall.name, "mode", "1280x720", "position", "1920", "0"});
}

bool ReadsScreenOf(WaylandProgram& game, const Output& output) {
    const std::string figures = output.Figures();
    const auto report =
        game.WaitForPage([&](const PageReport& s) { return s.Field("screen") == figures; });
    EXPECT_TRUE(report) << "the page read " << game.Latest().Field("screen") << ", not the "
                        << output.name << "'s " << figures;
    return report.has_value();
}

TEST(WaylandScreen, IsTheOutputTheWindowIsOn) {
    ASSERT_TRUE(MakeSecondOutput());
    ASSERT_TRUE(Sway({"focus", "output", kLarge.name}));
    WaylandProgram game;
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForPage([](const PageReport& s) { return s.event == "load"; }));
    EXPECT_TRUE(ReadsScreenOf(game, kLarge));

    ASSERT_TRUE(
        Sway({"[title=\"^Marrowbay$\"]", "move", "container", "to", "output", kSmall.name}));
    EXPECT_TRUE(ReadsScreenOf(game, kSmall));
    // A new game's page starts with the figures of the output the window is on now.
    ASSERT_TRUE(Sway({"[title=\"^Marrowbay$\"]", "focus"}));
    ASSERT_TRUE(TypeKeysWayland("+Control_L n -Control_L"));
    EXPECT_TRUE(game.WaitForPage([&](const PageReport& s) {
        return s.event == "load" && s.Field("screen") == kSmall.Figures();
    }));

    ASSERT_TRUE(
        Sway({"[title=\"^Marrowbay$\"]", "move", "container", "to", "output", kLarge.name}));
    EXPECT_TRUE(ReadsScreenOf(game, kLarge));
}

} // namespace
} // namespace marrowbay::testing
