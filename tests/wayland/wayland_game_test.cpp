// SPDX-License-Identifier: MIT
// The real program as a native Wayland client under headless sway, played with keys typed into
// the focused window: the splash screen and Level I, one point per press of d, Ctrl+N, the about
// box through the menu bar by keyboard (F10, and Alt with a popup's letter) inside the main
// window, a start-up message box, a page alert, and no toolkit warnings on the way. Screenshots are
// kept in MARROWBAY_SCREENSHOT_DIR when it is set.

#include "framework/build_config.h"
#include "framework/gobject_ptr.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/splash_placement.h"
#include "tests/desktop/wayland_desktop.h"
#include "tests/support/program_facts.h"
#include "tests/support/trace_lines.h"
#include "tests/support/wayland_session.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

constexpr char kMainTitle[] = "Marrowbay";
constexpr char kAboutTitle[] = "About Marrowbay";
// The splash picture, as the program stores it.
GdkPixbuf* SplashPicture() {
    static const GObjectPtr<GdkPixbuf> picture = [] {
        const ResourceSet& resources = ProgramResources();
        const std::string path = std::string(resources.bundlePrefix) + "/" +
                                 std::string(resources.FindBitmap(IDB_SPLASH)->file);
        return adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
    }();
    return picture.get();
}

// Where the splash picture belongs: in the middle of the main window.
std::optional<std::pair<int, int>> SplashSpot() {
    for (const SwayWindow& window : SwayWindows()) {
        if (window.title == kMainTitle && !window.floating && window.contentWidth > 0) {
            const PixelPoint origin = CentredOrigin(
                gdk_pixbuf_get_width(SplashPicture()), gdk_pixbuf_get_height(SplashPicture()),
                {0, 0, window.contentWidth, window.contentHeight});
            return std::pair{window.contentX + origin.x, window.contentY + origin.y};
        }
    }
    return std::nullopt;
}

long PictureSize() {
    return static_cast<long>(gdk_pixbuf_get_width(SplashPicture())) *
           gdk_pixbuf_get_height(SplashPicture());
}

// Waits until the screen shows the whole splash picture in the middle of the main window (true),
// or shows less than half of it there (false), or, unless withMainWindow, shows no main window
// (false); nullopt when none of these came.
std::optional<bool> WaitForSplashOnScreen(bool shown, bool withMainWindow = true) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        // Judged once the main window shows, where the splash screen belongs.
        const auto spot = SplashSpot();
        const long seen =
            spot ? ScreenPixelsOfPicture(SplashPicture(), spot->first, spot->second) : -1;
        if (!shown && !spot && !withMainWindow) {
            return false; // no main window, and so no splash screen
        }
        if (seen >= 0 && (shown ? seen == PictureSize() : seen < PictureSize() / 2)) {
            return shown;
        }
        g_usleep(50'000);
    }
    return std::nullopt;
}
bool SplashSeen() {
    return WaitForSplashOnScreen(true) == true;
}
bool SplashGone(bool withMainWindow = true) {
    return WaitForSplashOnScreen(false, withMainWindow) == false;
}

// A box over the main window (the about box, the page's alert) is drawn inside the main window's
// own surface, which sway lists no window for: the screen shows it, as the light face it adds
// to the page (tests/desktop/wayland_desktop.h). Light pixels of the page alone, at most, and of
// a page under a box, at least (the about box is 400 by 130).
constexpr long kNoBoxFace = 25'000;
constexpr long kBoxFace = 40'000;
// Pixels that the sprites' own animation changes between two pictures, at most.
constexpr long kAnimation = 15'000;

long FaceNow() {
    const GObjectPtr<GdkPixbuf> screen = ScreenPicture();
    return screen ? BoxFacePixels(screen.get()) : -1;
}
bool BoxShows() {
    return WaitUntil([] { return FaceNow() >= kBoxFace; }, {.interval = 100ms});
}
bool BoxGone() {
    return WaitUntil(
        [] {
            const long face = FaceNow();
            return face >= 0 && face < kNoBoxFace;
        },
        {.interval = 100ms});
}
bool FloatingWindow() {
    for (const SwayWindow& window : SwayWindows()) {
        if (window.floating) {
            return true;
        }
    }
    return false;
}
// The screen once no box shows and two pictures in a row differ by the sprites' animation at
// most; null when it never settles.
GObjectPtr<GdkPixbuf> ScreenWithoutBox() {
    GObjectPtr<GdkPixbuf> before = ScreenPicture();
    const bool settled = WaitUntil(
        [&] {
            GObjectPtr<GdkPixbuf> next = ScreenPicture();
            const bool still = before && next && Different(before.get(), next.get()) < kAnimation &&
                               BoxFacePixels(next.get()) < kNoBoxFace;
            before = std::move(next);
            return still;
        },
        {.interval = 100ms});
    return settled ? std::move(before) : nullptr;
}

// The program started, its Level I page loaded, the splash screen gone (the first key pressed
// while it shows only hides it, so tests wait) and the main window focused: a player's start.
class WaylandGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.Started());
        ASSERT_TRUE(program_.WaitForTrace(TracePrefix(TraceKind::kLoaded)));
        ASSERT_TRUE(program_.WaitForPage([](const PageReport& r) {
            return r.event == "load" && r.fields.at("page") == kFirstPageKey;
        }));
        ASSERT_TRUE(SplashGone()) << "the splash screen stays";
        ASSERT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }))
            << "the main window has no focus";
    }
    void TearDown() override {
        EXPECT_EQ(ToolkitWarnings(program_.Errors()), std::vector<std::string>{});
    }

    // Types d and waits until the page has handled that press; the score then.
    int StepRight() {
        const int keys = program_.Latest().Number("keys");
        if (!TypeKeysWayland("d")) {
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
    // The splash screen comes before the first page is opened: the picture, whole, in the middle
    // of the main window, above it.
    ASSERT_TRUE(program.WaitForTrace(TracePrefix(TraceKind::kNavigate)));
    ASSERT_TRUE(SplashSeen()) << "no splash screen";
    Screenshot("wayland-splash");

    ASSERT_TRUE(program.WaitForTrace(TracePrefix(TraceKind::kLoaded)));
    ASSERT_TRUE(program.WaitForPage([](const PageReport& r) { return r.event == "load"; }));
    EXPECT_EQ(program.Latest().fields.at("page"), kFirstPageKey);
    EXPECT_EQ(program.Latest().Number("score"), 0);
    EXPECT_EQ(program.Latest().Number("lifes"), 5);
    const auto main = WaitForWindow(kMainTitle);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->shell, "xdg_shell"); // not through Xwayland, which this session lacks
    // The installed desktop file's name, by which docks find its name and icon.
    EXPECT_EQ(main->appId, kApplicationId);
    EXPECT_TRUE(std::filesystem::exists(Environment("MARROWBAY_SOURCE_DIR") + "/data/" +
                                        std::string(kApplicationId) + ".desktop"));
    EXPECT_FALSE(main->floating);

    // Gone by itself, and the main window has the keys.
    EXPECT_TRUE(SplashGone());
    EXPECT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    Screenshot("wayland-level1");
    EXPECT_EQ(ToolkitWarnings(program.Errors()), std::vector<std::string>{});
}

TEST(WaylandStart, FirstKeyOnlyHidesTheSplashScreen) {
    WaylandProgram program;
    ASSERT_TRUE(program.WaitForPage([](const PageReport& r) { return r.event == "load"; }));
    if (!SplashSeen()) {
        GTEST_SKIP() << "the splash screen went before the test could look (a busy machine)";
    }
    // As a keyboard does: Ctrl goes down (hiding the splash screen), then N with Ctrl held is
    // Start New Game.
    ASSERT_TRUE(TypeKeysWayland("+Control_L n -Control_L"));
    EXPECT_TRUE(SplashGone());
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
    ASSERT_TRUE(TypeKeysWayland("+Control_L n -Control_L"));
    const auto fresh = program_.WaitForPage([](const PageReport& r) { return r.event == "load"; });
    ASSERT_TRUE(fresh) << "Ctrl+N did not start a new game";
    EXPECT_EQ(fresh->Number("score"), 0);
    EXPECT_EQ(fresh->Number("keys"), 0);
    EXPECT_EQ(fresh->fields.at("page"), kFirstPageKey);
    // The accelerator's key never reached the page; the next d does, once.
    EXPECT_EQ(StepRight(), 1);
}

TEST_F(WaylandGame, HelpAboutOpensTheModalAboutBoxAndEnterClosesIt) {
    const GObjectPtr<GdkPixbuf> before = ScreenWithoutBox();
    ASSERT_TRUE(before) << "the screen never settles without a box";
    // F10 opens the menu bar's first popup, Right twice moves to Help, A chooses "About
    // Marrowbay...".
    ASSERT_TRUE(TypeKeysWayland("F10 Right Right a"));
    GObjectPtr<GdkPixbuf> after;
    ASSERT_TRUE(WaitUntil([&] {
        after = ScreenPicture();
        return after && BoxFacePixels(after.get()) >= kBoxFace;
    })) << "no about box on the screen";
    Screenshot("wayland-about");
    // Inside the main window, in its middle: no window of its own for the compositor to place.
    EXPECT_FALSE(FloatingWindow());
    const auto box = NewBoxOutline(after.get(), before.get());
    const auto main = WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; });
    ASSERT_TRUE(box && main);
    EXPECT_NEAR(2 * box->x + box->width, 2 * main->contentX + main->contentWidth, 4);
    EXPECT_NEAR(2 * box->y + box->height, 2 * main->contentY + main->contentHeight, 4);

    // While it is open neither a key nor Ctrl+N reaches the page, and neither F10 nor a menu's
    // letter opens the menu bar under it (Return would then choose File > New, not close it).
    ASSERT_TRUE(TypeKeysWayland("d +Control_L n -Control_L F10 +Alt_L f -Alt_L"));
    ASSERT_TRUE(TypeKeysWayland("Return"));
    EXPECT_TRUE(BoxGone());
    // Closed, the page has the keys again, and it is still the same game.
    EXPECT_EQ(StepRight(), 1);
    EXPECT_EQ(program_.Latest().Number("keys"), 1);
}

// Each key that answers a dialog answers the box inside the window: Enter its default button,
// Escape cancels, Tab keeps the focus among its own controls (the one button here).
TEST_F(WaylandGame, AboutBoxAnswersItsKeysAndLeavesTheGameAsItWas) {
    for (const char* answer : {"Escape", "Tab Return", "+Shift_L Tab -Shift_L space"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(ScreenWithoutBox());
        ASSERT_TRUE(TypeKeysWayland("F10 Right Right a"));
        ASSERT_TRUE(BoxShows()) << "no about box";
        ASSERT_TRUE(TypeKeysWayland(answer));
        ASSERT_TRUE(BoxGone()) << "the about box stays";
    }
    EXPECT_EQ(StepRight(), 1);
}

// The session ending with the box open ends the box first, then the program, as File > Exit.
TEST_F(WaylandGame, SigtermOverTheAboutBoxEndsTheProgram) {
    ASSERT_TRUE(ScreenWithoutBox());
    ASSERT_TRUE(TypeKeysWayland("F10 Right Right a"));
    ASSERT_TRUE(BoxShows()) << "no about box";
    ASSERT_EQ(kill(program_.Pid(), SIGTERM), 0);
    const auto status = program_.WaitForExit();
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, 0);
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
        ASSERT_TRUE(ScreenWithoutBox());
        ASSERT_TRUE(TypeKeysWayland(std::string("+Alt_L ") + c.letter + " -Alt_L"));
        ASSERT_TRUE(TypeKeysWayland(c.then));
        ASSERT_TRUE(BoxShows()) << "Alt+" << c.letter << " opened another popup";
        ASSERT_TRUE(TypeKeysWayland("Return"));
        ASSERT_TRUE(BoxGone());
    }
    // Every box gone, the page has the keys.
    EXPECT_EQ(StepRight(), 1);
}

TEST_F(WaylandGame, PageAlertIsTheProgramsMessageBoxAndEnterGivesThePageTheKeysAgain) {
    // Tab to the Instructions button (after Start New Game) and press it: its alert shows inside
    // the main window; Enter closes it and the page has the keys again.
    ASSERT_TRUE(ScreenWithoutBox());
    ASSERT_TRUE(TypeKeysWayland("Tab Tab Return"));
    ASSERT_TRUE(BoxShows()) << "no alert on the screen";
    EXPECT_FALSE(FloatingWindow());
    for (const SwayWindow& window : SwayWindows()) {
        EXPECT_EQ(window.title.find("res:"), std::string::npos) << window.title;
    }
    Screenshot("wayland-alert");
    const int keys = program_.Latest().Number("keys");
    ASSERT_TRUE(TypeKeysWayland("d Return")); // the alert holds d back
    ASSERT_TRUE(BoxGone());
    ASSERT_TRUE(TypeKeysWayland("d"));
    const auto report =
        program_.WaitForPage([&](const PageReport& r) { return r.Number("keys") > keys; });
    ASSERT_TRUE(report);
    EXPECT_EQ(report->Number("keys"), keys + 1) << "a key reached the page under the alert";
}

TEST(WaylandStart, MessageBoxOfAFileThatCannotBeOpenedShowsAndClosesWithEnter) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    WaylandProgram program({.arguments = {std::string(tmp) + "/no such folder/game.marrow"}});
    ASSERT_TRUE(program.Started());
    const auto box = WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.floating; });
    ASSERT_TRUE(box) << "no message box";
    // Where the message box shows, the splash screen does not, whenever both show.
    if (const auto spot = SplashSpot()) {
        const long underBox = ScreenPixelsOfPicture(
            SplashPicture(), spot->first, spot->second,
            OutputArea{box->contentX, box->contentY, box->contentWidth, box->contentHeight});
        const long boxArea = static_cast<long>(box->contentWidth) * box->contentHeight;
        EXPECT_LT(underBox, boxArea / 2) << "the message box is under the splash screen";
    }
    EXPECT_TRUE(WaitForWindow(kMainTitle, [](const SwayWindow& w) { return w.focused; }));
    Screenshot("wayland-open-failure");

    // No main window comes, so no splash screen shows: the player's first key, Enter, answers the
    // message box, and the program ends as a start-up failure.
    ASSERT_TRUE(TypeKeysWayland("Return"));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_NE(*status, 0);
    EXPECT_EQ(ToolkitWarnings(program.Errors()), std::vector<std::string>{});
}

} // namespace
} // namespace marrowbay::testing
