// The real program as a native Wayland client under headless sway, played with keys typed into
// the focused window: the splash screen and Level I, one point per press of d, Ctrl+N, the about
// box through the menu bar by keyboard (F10, and Alt with a popup's letter), a start-up message
// box, a page alert, and no toolkit warnings on the way. Screenshots are kept in
// MARROWBAY_SCREENSHOT_DIR when it is set.

#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

constexpr char kMainTitle[] = "Marrowbay";
constexpr char kAboutTitle[] = "About Marrowbay";
// The splash window's title is empty, so it is never taken for the main window.
constexpr char kSplashTitle[] = "";

bool IsSplash(const SwayWindow& window) {
    return window.floating && window.width == 530 && window.height == 330;
}

// The program started, its Level I page loaded, the splash screen gone (the first key pressed
// while it shows only hides it, so tests wait) and the main window focused: a player's start.
class WaylandGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.Started());
        ASSERT_TRUE(program_.WaitForTrace("loaded "));
        ASSERT_TRUE(program_.WaitForPage(
            [](const PageReport& r) { return r.event == "load" && r.fields.at("page") == "130"; }));
        ASSERT_TRUE(WaitUntilGone(kSplashTitle)) << "the splash screen stays";
        ASSERT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }))
            << "the main window has no focus";
    }
    void TearDown() override {
        EXPECT_EQ(ToolkitWarnings(program_.Errors()), std::vector<std::string>{});
    }

    // Types d and waits until the page has handled that press; the score then.
    int StepRight() {
        const int keys = program_.Latest().Number("keys");
        if (!TypeKeys("d")) {
            ADD_FAILURE() << "no key typed";
            return -1;
        }
        const auto report =
            program_.WaitForPage([&](const PageReport& r) { return r.Number("keys") > keys; });
        return report ? report->Number("score") : -1;
    }

    WaylandProgram program_;
};

TEST(WaylandStart, NativeClientWithTheSplashScreenThenLevelOne) {
    WaylandProgram program;
    ASSERT_TRUE(program.Started());
    // The splash screen comes before the first page is opened: a borderless window of the
    // picture's size that the compositor floats above the main window.
    ASSERT_TRUE(program.WaitForTrace("navigate "));
    const auto splash = WaitForWindow(kSplashTitle, IsSplash);
    ASSERT_TRUE(splash) << "no splash screen";
    EXPECT_EQ(splash->shell, "xdg_shell");
    EXPECT_FALSE(splash->focused);
    Screenshot("wayland-splash");

    ASSERT_TRUE(program.WaitForTrace("loaded "));
    ASSERT_TRUE(program.WaitForPage([](const PageReport& r) { return r.event == "load"; }));
    EXPECT_EQ(program.Latest().fields.at("page"), "130");
    EXPECT_EQ(program.Latest().Number("score"), 0);
    EXPECT_EQ(program.Latest().Number("lifes"), 5);
    const auto main = WaitForWindow(kMainTitle);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->shell, "xdg_shell"); // not through Xwayland, which this session lacks
    EXPECT_EQ(main->appId, "marrowbay");
    EXPECT_FALSE(main->floating);

    // Gone by itself, and the main window has the keys.
    EXPECT_TRUE(WaitUntilGone(kSplashTitle));
    EXPECT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    Screenshot("wayland-level1");
    EXPECT_EQ(ToolkitWarnings(program.Errors()), std::vector<std::string>{});
}

TEST(WaylandStart, FirstKeyOnlyHidesTheSplashScreen) {
    WaylandProgram program;
    ASSERT_TRUE(program.WaitForPage([](const PageReport& r) { return r.event == "load"; }));
    if (!WaitForWindow(kSplashTitle, IsSplash)) {
        GTEST_SKIP() << "the splash screen went before the test could look (a busy machine)";
    }
    // As a keyboard does: Ctrl goes down (hiding the splash screen), then N with Ctrl held is
    // Start New Game.
    ASSERT_TRUE(TypeKeys("+Control_L n -Control_L"));
    EXPECT_TRUE(WaitUntilGone(kSplashTitle));
    EXPECT_TRUE(program.WaitForPage([](const PageReport& r) { return r.event == "load"; }))
        << "Ctrl+N did not start a new game";
    EXPECT_EQ(program.Latest().Number("keys"), 0);
}

TEST_F(WaylandGame, FivePressesOfDScoreFivePointsOnePerPress) {
    for (int press = 1; press <= 5; ++press) {
        EXPECT_EQ(StepRight(), press);
    }
    // No key repeats afterwards: a few ticks later the page still counts five presses.
    const int ticks = program_.Latest().Number("ticks");
    ASSERT_TRUE(program_.WaitForPage(
        [&](const PageReport& r) { return r.event == "tick" && r.Number("ticks") >= ticks + 5; }));
    EXPECT_EQ(program_.Latest().Number("keys"), 5);
    EXPECT_EQ(program_.Latest().Number("score"), 5);
}

TEST_F(WaylandGame, CtrlNBringsThePageBackToItsStart) {
    ASSERT_EQ(StepRight(), 1);
    ASSERT_EQ(StepRight(), 2);
    ASSERT_TRUE(TypeKeys("+Control_L n -Control_L"));
    const auto fresh = program_.WaitForPage([](const PageReport& r) { return r.event == "load"; });
    ASSERT_TRUE(fresh) << "Ctrl+N did not start a new game";
    EXPECT_EQ(fresh->Number("score"), 0);
    EXPECT_EQ(fresh->Number("keys"), 0);
    EXPECT_EQ(fresh->fields.at("page"), "130");
    // The accelerator's key never reached the page; the next d does, once.
    EXPECT_EQ(StepRight(), 1);
}

TEST_F(WaylandGame, HelpAboutOpensTheModalAboutBoxAndEnterClosesIt) {
    // F10 opens the menu bar's first popup, Right twice moves to Help, A chooses "About
    // Marrowbay...".
    ASSERT_TRUE(TypeKeys("F10 Right Right a"));
    const auto about = WaitForWindow(kAboutTitle);
    ASSERT_TRUE(about) << "no about box";
    EXPECT_TRUE(about->floating);
    EXPECT_TRUE(WaitForWindow(kAboutTitle, [](const SwayWindow& w) { return w.focused; }));
    Screenshot("wayland-about");

    // While it is open neither a key nor Ctrl+N reaches the page.
    ASSERT_TRUE(TypeKeys("d +Control_L n -Control_L"));
    ASSERT_TRUE(TypeKeys("Return"));
    EXPECT_TRUE(WaitUntilGone(kAboutTitle));
    EXPECT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    // Closed, the page has the keys again, and it is still the same game.
    EXPECT_EQ(StepRight(), 1);
    EXPECT_EQ(program_.Latest().Number("keys"), 1);
}

// Alt and a popup's letter open that popup, with its first item highlighted: the keys that
// follow lead to the about box from either. Alt, the letter and their releases come at once, as a
// player's quick hand or this session's keyboard sends them.
TEST_F(WaylandGame, AltAndALetterOpenThatPopup) {
    struct Case {
        const char* letter;
        const char* then; // from the first item of that popup to About Marrowbay..., chosen
    };
    for (const Case& c : {Case{"h", "Return"}, Case{"v", "Right Return"}}) {
        SCOPED_TRACE(c.letter);
        ASSERT_TRUE(TypeKeys(std::string("+Alt_L ") + c.letter + " -Alt_L"));
        ASSERT_TRUE(TypeKeys(c.then));
        ASSERT_TRUE(WaitForWindow(kAboutTitle, [](const SwayWindow& w) { return w.focused; }))
            << "Alt+" << c.letter << " opened another popup";
        ASSERT_TRUE(TypeKeys("Return"));
        ASSERT_TRUE(WaitUntilGone(kAboutTitle));
        ASSERT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    }
}

TEST_F(WaylandGame, PageAlertIsTheProgramsMessageBoxAndEnterGivesThePageTheKeysAgain) {
    // Tab to the Instructions button (after Start New Game) and press it: its alert shows as a
    // window titled "Marrowbay"; Enter closes it and the page has the keys again.
    ASSERT_TRUE(TypeKeys("Tab Tab Return"));
    ASSERT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.floating; }));
    for (const SwayWindow& window : SwayWindows()) {
        EXPECT_EQ(window.title.find("res:"), std::string::npos) << window.title;
    }
    Screenshot("wayland-alert");
    ASSERT_TRUE(TypeKeys("Return"));
    ASSERT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    const int keys = program_.Latest().Number("keys");
    ASSERT_TRUE(TypeKeys("d"));
    EXPECT_TRUE(program_.WaitForPage([&](const PageReport& r) { return r.Number("keys") > keys; }));
}

TEST(WaylandStart, MessageBoxOfAFileThatCannotBeOpenedShowsAndClosesWithEnter) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    WaylandProgram program({std::string(tmp) + "/no such folder/game.marrow"});
    ASSERT_TRUE(program.Started());
    const auto box = WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.floating; });
    ASSERT_TRUE(box) << "no message box";
    // Floating windows are listed from the bottom up: the message box is above the splash
    // screen whenever both show.
    bool splashAbove = false;
    for (const SwayWindow& window : SwayWindows()) {
        if (IsSplash(window)) {
            splashAbove = true;
        } else if (window.title == kMainTitle && window.floating) {
            splashAbove = false;
        }
    }
    EXPECT_FALSE(splashAbove) << "the message box is under the splash screen";
    EXPECT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    Screenshot("wayland-open-failure");

    // A key while the splash screen shows only hides it; then Enter answers the message box, and
    // the program ends as a start-up failure.
    ASSERT_TRUE(TypeKeys("Shift_L"));
    ASSERT_TRUE(WaitUntilGone(kSplashTitle));
    ASSERT_TRUE(TypeKeys("Return"));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_NE(*status, 0);
    EXPECT_EQ(ToolkitWarnings(program.Errors()), std::vector<std::string>{});
}

} // namespace
} // namespace marrowbay::testing
