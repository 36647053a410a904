// SPDX-License-Identifier: MIT
// The desktop lane's table of checks on one Wayland desktop (MARROWBAY_DESKTOP, started by
// tests/desktop/wayland-session.sh): what a player sees of the real program, judged from outside
// it. Pictures are whole-screen screenshots taken through the compositor; windows come from the
// compositor's list where it gives one (sway) and from the accessibility tree elsewhere, the boxes
// drawn inside the main window from the tree and the screen; keys go through the desktop's
// keyboard where it offers one, menu items and buttons through the accessibility tree where it
// does not. Each check is a test named after it, in the table's
// order; one game runs through the first seven, as a player's session would.

#include "tests/desktop/wayland_accessibility.h"
#include "tests/desktop/wayland_desktop.h"
#include "tests/support/known_fault.h"
#include "tests/support/program_facts.h"
#include "tests/support/trace_lines.h"
#include "tests/support/wayland_session.h"

#include <array>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <sstream>

namespace marrowbay::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kMainTitle[] = "Marrowbay";
constexpr char kAboutTitle[] = "About Marrowbay";
constexpr char kBoxTitle[] = "Marrowbay"; // the program's message boxes and the page's alerts
// weston's session here draws this one colour behind the windows (wayland-session.sh).
constexpr Rgb kWestonBackground{0x10, 0x30, 0x50};
// The share of the splash screen's picture that would show beside a message box at least: the box
// is smaller than a quarter of it. (Less is found in the box's own shadow and text.)
constexpr double kSplashBesideBox = 0.7;
// Pixels a box changes on the screen at least (the about box is 400 by 130).
constexpr long kBoxPixels = 30'000;
// Pixels that the sprites' own animation changes between two pictures, at most.
constexpr long kAnimation = 15'000;
// Light grey and white pixels of the game's page with no box over it (its buttons and score
// fields: about 8,000 on the lane's 1024x768 screen); a box's face adds 50,000 and more.
constexpr long kNoBoxFace = 25'000;
// The share of the pixels under a box that are as before it opened once it closed, at least: the
// sprites that pass under it animate.
constexpr double kSameUnderBox = 0.8;

// What the checks share: the desktop, the splash screen's picture, and the one game.
struct Lane {
    WaylandDesktop desktop;
    GObjectPtr<GdkPixbuf> splash;
    GObjectPtr<GdkPixbuf> empty; // the desktop before the program started
    std::unique_ptr<WaylandProgram> game;
    std::string errors; // standard error of the programs that have ended
    int panel = 0;      // rows at the screen's top that the desktop keeps for its panel
    // The about box and the main window, frames included, as the about box showed.
    std::optional<Area> aboutBox;
    std::optional<Area> mainBox;
};
Lane* lane = nullptr;

void Pause() {
    g_usleep(100'000);
}

// Whether the screen shows the splash picture. It is drawn in the main window's own surface: no
// desktop lists a window for it.
bool SplashOpen(const WaylandProgram&) {
    const GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
    return screen && FindPicture(screen.get(), lane->splash.get(), lane->empty.get()).has_value();
}

// The light pixels a box adds to the page, at least: the about box (400 by 130) and an alert
// are mostly face.
constexpr long kBoxShownFace = kNoBoxFace + kBoxPixels / 2;

bool MainWindowFocusedUnderSway() {
    for (const SwayWindow& window : SwayWindows()) {
        if (window.title == kMainTitle && !window.floating && window.focused) {
            return true;
        }
    }
    return false;
}

// A box of the program (a message box, an alert, the about box) with this title: a window of
// its own while no main window shows (the missing-file box), a layer inside the main window once
// it does. sway lists the window; its session has no accessibility bus, so there a layer is
// seen on the screen, as the face it adds to the page. Elsewhere the accessibility tree holds
// both, a layer as a dialog or alert inside the main window.
bool BoxOpen(const WaylandProgram& program, const std::string& title) {
    if (lane->desktop.Kind() == Compositor::Sway) {
        for (const SwayWindow& window : SwayWindows()) {
            if (window.title == title && window.floating) {
                return true;
            }
        }
        const GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
        return MainWindowFocusedUnderSway() && screen &&
               BoxFacePixels(screen.get()) >= kBoxShownFace;
    }
    if (FindAccessibleBox(program.Pid(), kMainTitle, title)) {
        return true;
    }
    for (const AccessibleWindow& window : AccessibleWindows(program.Pid())) {
        if (window.name == title && window.role != "frame") {
            return true;
        }
    }
    return false;
}

// Whether the box with this title has the keyboard: keys typed before go to the window under it.
// A layer has it with a control of its own focused in the focused main window.
bool BoxActive(const WaylandProgram& program, const std::string& title) {
    if (lane->desktop.Kind() == Compositor::Sway) {
        for (const SwayWindow& window : SwayWindows()) {
            if (window.title == title && window.floating && window.focused) {
                return true;
            }
        }
        return BoxOpen(program, title);
    }
    if (const auto box = FindAccessibleBox(program.Pid(), kMainTitle, title)) {
        for (const AccessibleWindow& window : AccessibleWindows(program.Pid())) {
            if (window.name == kMainTitle && window.role == "frame" && window.active) {
                return box->focused;
            }
        }
        return false;
    }
    for (const AccessibleWindow& window : AccessibleWindows(program.Pid())) {
        if (window.name == title && window.role != "frame" && window.active) {
            return true;
        }
    }
    return false;
}

bool MainWindowOpen(const WaylandProgram& program) {
    if (lane->desktop.Kind() == Compositor::Sway) {
        for (const SwayWindow& window : SwayWindows()) {
            if (window.title == kMainTitle && !window.floating) {
                return true;
            }
        }
        return false;
    }
    for (const AccessibleWindow& window : AccessibleWindows(program.Pid())) {
        if (window.name == kMainTitle && window.role == "frame") {
            return true;
        }
    }
    return false;
}

// Asking the compositor is a process start or a screenshot: not too often.
bool WaitFor(const std::function<bool()>& condition) {
    return WaitUntil(condition, {.interval = 100ms});
}

// Where the main window's surface shows on the screen, the splash screen's reference: under sway
// the tile inside sway's own border and title bar; elsewhere the window is maximized and covers
// the screen. nullopt while sway lists no main window.
std::optional<Area> MainWindowArea(const GdkPixbuf* screen) {
    if (lane->desktop.Kind() == Compositor::Sway) {
        for (const SwayWindow& window : SwayWindows()) {
            if (window.title == kMainTitle && !window.floating && window.contentWidth > 0) {
                return Area{window.contentX, window.contentY, window.contentWidth,
                            window.contentHeight};
            }
        }
        return std::nullopt;
    }
    return Area{0, lane->panel, gdk_pixbuf_get_width(screen),
                gdk_pixbuf_get_height(screen) - lane->panel};
}

std::string Describe(const std::optional<Place>& place) {
    if (!place) {
        return "nowhere";
    }
    std::ostringstream text;
    text << place->x << "," << place->y;
    return text.str();
}

std::string ShotName(const char* check) {
    return "wayland-" + lane->desktop.Name() + "-" + check;
}

// Closes the box with Enter where keys can be typed, with its OK button's action elsewhere.
void AnswerBox(const WaylandProgram& program, const std::string& title) {
    if (lane->desktop.CanType()) {
        ASSERT_TRUE(WaitFor([&] { return BoxActive(program, title); }))
            << title << " never has the keyboard";
        ASSERT_TRUE(lane->desktop.Type({"Return"}));
    } else {
        // A box inside the main window, or a window of its own.
        ASSERT_TRUE(DoAccessibleBoxAction(program.Pid(), kMainTitle, title, "push button", "OK") ||
                    DoAccessibleAction(program.Pid(), title, "push button", "OK"))
            << "no OK button to press in " << title;
    }
    EXPECT_TRUE(WaitFor([&] { return !BoxOpen(program, title); })) << title << " stays open";
}

// Presses d and waits until the page has handled it; the score then.
int StepRight(WaylandProgram& program) {
    const int keys = program.Latest().Number("keys");
    if (!lane->desktop.Type({"d"})) {
        ADD_FAILURE() << "no key typed";
        return -1;
    }
    const auto report =
        program.WaitForPage([&](const PageReport& r) { return r.Number("keys") > keys; });
    return report ? report->Number("score") : -1;
}

#define SKIP_WITHOUT_KEYBOARD()                                                                    \
    if (!lane->desktop.CanType())                                                                  \
    GTEST_SKIP() << lane->desktop.Name()                                                           \
                 << " offers programs no keyboard (no virtual keyboard protocol, and the "         \
                    "accessibility tree cannot type into a Wayland client)"

// The game's start: the splash screen must show above the main window, in its middle, over its
// view, for the player to see it.
void SplashAboveAndCentred() {
    lane->game = std::make_unique<WaylandProgram>();
    WaylandProgram& game = *lane->game;
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitForTrace(TracePrefix(TraceKind::kNavigate)));
    bool centredOverMain = false;
    std::optional<Place> lastPlace;
    GObjectPtr<GdkPixbuf> kept;
    const auto deadline = Clock::now() + kPatience;
    while (!centredOverMain && Clock::now() < deadline) {
        GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
        if (!screen) {
            Pause();
            continue;
        }
        const auto place = FindPicture(screen.get(), lane->splash.get(), lane->empty.get());
        // Centred on the main window, a pixel or two either way for halves and rounding.
        const auto main = MainWindowArea(screen.get());
        if (place && main) {
            const int middleX =
                main->x + (main->width - gdk_pixbuf_get_width(lane->splash.get())) / 2;
            const int middleY =
                main->y + (main->height - gdk_pixbuf_get_height(lane->splash.get())) / 2;
            centredOverMain = std::abs(place->x - middleX) <= 3 &&
                              std::abs(place->y - middleY) <= 3 && MainWindowOpen(game);
        }
        if (place || !kept) {
            lastPlace = place;
            kept = std::move(screen);
        }
        if (!centredOverMain) {
            Pause();
        }
    }
    KeepScreenshot(kept.get(), ShotName("splash-above-and-centred"));
    EXPECT_TRUE(centredOverMain)
        << "the splash screen was never seen in the middle of the main window, over it; "
           "last seen at "
        << Describe(lastPlace);
}

// After the splash screen: the main window fills the screen, no desktop shows around it.
void MainWindowMaximized() {
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    ASSERT_TRUE(game.WaitForPage([](const PageReport& r) {
        return r.event == "load" && r.fields.at("page") == kFirstPageKey;
    }));
    ASSERT_TRUE(WaitFor([&] { return !SplashOpen(game) && MainWindowOpen(game); }));
    double share = 1;
    GObjectPtr<GdkPixbuf> screen;
    WaitFor([&] {
        screen = lane->desktop.Screenshot();
        share = screen ? EdgeShareOfDesktop(screen.get(), lane->empty.get(), lane->panel) : 1;
        return share < 0.02;
    });
    KeepScreenshot(screen.get(), ShotName("main-window-maximized"));
    EXPECT_LT(share, 0.02) << "the desktop shows at " << share * 100 << "% of the screen's edges";
}

// No button in the caption that does nothing when pressed: the program cannot be minimized,
// maximized again or closed from its caption.
void CaptionWithoutDeadButtons() {
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    if (lane->desktop.Kind() == Compositor::Sway) {
        // sway's own title bars carry no buttons; a caption the program draws itself could.
        const auto main = WaitForWindow(kMainTitle);
        ASSERT_TRUE(main);
        EXPECT_NE(main->border, "csd") << "the program draws its own caption under sway";
        return;
    }
    // Buttons that GTK draws in a caption of the program's own.
    EXPECT_EQ(TitleBarButtons(game.Pid(), kMainTitle), std::vector<std::string>{});
    if (lane->desktop.Kind() == Compositor::Kwin) {
        // KWin draws a caption of its own unless the window draws one, with a button for each
        // thing the window lets it do.
        bool listed = false;
        for (const KwinWindow& window : KwinWindows()) {
            if (window.caption != kMainTitle) {
                continue;
            }
            listed = true;
            std::string buttons;
            if (!window.noBorder) {
                buttons += window.minimizable ? " minimize" : "";
                buttons += window.maximizable ? " maximize" : "";
                buttons += window.closeable ? " close" : "";
            }
            EXPECT_EQ(buttons, "") << "KWin's caption shows these buttons";
        }
        EXPECT_TRUE(listed) << "KWin does not list the main window";
    }
}

void KeyScores() {
    SKIP_WITHOUT_KEYBOARD();
    ASSERT_TRUE(lane->game);
    for (int press = 1; press <= 3; ++press) {
        EXPECT_EQ(StepRight(*lane->game), press);
    }
    KeepScreenshot(lane->desktop.Screenshot().get(), ShotName("key-scores"));
}

void CtrlNRestarts() {
    SKIP_WITHOUT_KEYBOARD();
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    ASSERT_GT(StepRight(game), 0);
    ASSERT_TRUE(lane->desktop.Type({"ctrl+n"}));
    const auto fresh = game.WaitForPage([](const PageReport& r) { return r.event == "load"; });
    ASSERT_TRUE(fresh) << "Ctrl+N did not start a new game";
    EXPECT_EQ(fresh->Number("score"), 0);
    EXPECT_EQ(fresh->Number("keys"), 0);
    EXPECT_EQ(StepRight(game), 1); // Ctrl+N itself never reached the page
}

// The page's Instructions button: its alert is a box inside the main window, announced as an
// alert, which holds the window's keys until it is answered.
void AlertIsModalWindow() {
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    if (lane->desktop.CanType()) {
        ASSERT_TRUE(lane->desktop.Type({"Tab", "Tab", "Return"})); // after Start New Game
    } else {
        ASSERT_TRUE(DoAccessibleAction(game.Pid(), kMainTitle, "push button", "Instructions"))
            << "no Instructions button in the page";
    }
    ASSERT_TRUE(WaitFor([&] { return BoxOpen(game, kBoxTitle); })) << "no alert";
    KeepScreenshot(lane->desktop.Screenshot().get(), ShotName("alert-is-modal-window"));
    if (lane->desktop.Kind() != Compositor::Sway) {
        const auto box = FindAccessibleBox(game.Pid(), kMainTitle, kBoxTitle);
        ASSERT_TRUE(box) << "the alert is not a box inside the main window";
        EXPECT_EQ(box->role, "alert");
    }
    const int keys = game.Latest().Number("keys");
    if (lane->desktop.CanType()) {
        ASSERT_TRUE(WaitFor([&] { return BoxActive(game, kBoxTitle); }))
            << "the alert never has the keyboard";
        ASSERT_TRUE(lane->desktop.Type({"d"})); // held back by the alert
    }
    AnswerBox(game, kBoxTitle);
    if (lane->desktop.CanType()) {
        ASSERT_TRUE(lane->desktop.Type({"d"}));
        const auto report =
            game.WaitForPage([&](const PageReport& r) { return r.Number("keys") > keys; });
        ASSERT_TRUE(report) << "the page has no keys after the alert";
        EXPECT_EQ(report->Number("keys"), keys + 1) << "a key reached the page under the alert";
    }
}

void AboutBoxOpensAndCloses() {
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    // Help > About through the accessibility tree, as a screen reader chooses it (under
    // mutter, Right in an open menu closes it rather than opening the next). The program
    // answers the action at once and opens the box from its loop, so the tree keeps answering
    // while the box is open.
    // The screen before, once the last box has gone from it (a compositor under load may show
    // it for a while after it closed) and two pictures in a row differ by less than the sprites'
    // own animation.
    GObjectPtr<GdkPixbuf> before = lane->desktop.Screenshot();
    const bool settled = WaitFor([&] {
        GObjectPtr<GdkPixbuf> next = lane->desktop.Screenshot();
        const bool still = before && next && Different(before.get(), next.get()) < kAnimation &&
                           BoxFacePixels(next.get()) < kNoBoxFace;
        before = std::move(next);
        return still;
    });
    if (!settled) {
        KeepScreenshot(before.get(), ShotName("about-box-unsettled"));
    }
    ASSERT_TRUE(settled) << "the screen does not settle without a box: "
                         << (before ? BoxFacePixels(before.get()) : -1) << " pixels of faces";
    if (lane->desktop.Kind() == Compositor::Sway) {
        // F10 and Right to Help: under sway Alt+H opens File; its session has no accessibility
        // bus.
        ASSERT_TRUE(lane->desktop.Type({"F10", "Right", "Right", "a"}));
    } else {
        ASSERT_TRUE(DoAccessibleAction(game.Pid(), kMainTitle, "menu item", "About Marrowbay..."))
            << "no Help > About menu item";
    }
    ASSERT_TRUE(WaitFor([&] { return BoxOpen(game, kAboutTitle); })) << "no about box";
    GObjectPtr<GdkPixbuf> after;
    ASSERT_TRUE(WaitFor([&] {
        after = lane->desktop.Screenshot();
        return after && BoxFacePixels(after.get()) - BoxFacePixels(before.get()) > kBoxPixels;
    })) << "no about box on the screen";
    KeepScreenshot(after.get(), ShotName("about-box-opens-and-closes"));
    // The box's face, its own title bar included, on the main window's surface; the main window
    // as the player sees it, without the compositor's frame.
    lane->aboutBox = NewBoxOutline(after.get(), before.get());
    if (lane->desktop.Kind() == Compositor::Kwin) {
        for (const KwinWindow& window : KwinWindows()) {
            if (window.caption == kMainTitle) {
                lane->mainBox = Area{window.x, window.clientY, window.width,
                                     window.y + window.height - window.clientY};
            }
        }
    } else {
        lane->mainBox = MainWindowArea(after.get());
    }
    if (lane->desktop.CanClick() && lane->aboutBox && lane->mainBox) {
        // A click on the page beside the box, low at its left, reaches nothing under the box:
        // the keyboard stays in the box, and Enter below still answers it.
        const Area& main = *lane->mainBox;
        ASSERT_TRUE(lane->desktop.Click(main.x + 20, main.y + main.height - 60));
    }
    // Enter where the desktop types, the OK button's action where it does not.
    AnswerBox(game, kAboutTitle);
    EXPECT_TRUE(MainWindowOpen(game));
    // Closed on the screen too: the box's face is gone, and where it was the screen is back to
    // what it was before, but for the sprites' animation (the wall's alone changes 30,000 pixels
    // between two of its frames, so the rest of the screen cannot be held to the picture before).
    const std::optional<Area> box = NewBoxFace(after.get(), before.get());
    ASSERT_TRUE(box);
    long face = 0;
    double same = 0;
    GObjectPtr<GdkPixbuf> closed;
    WaitFor([&] {
        closed = lane->desktop.Screenshot();
        face = closed ? BoxFacePixels(closed.get()) : kNoBoxFace;
        same = closed ? ShareSameIn(before.get(), closed.get(), *box) : 0;
        return face < kNoBoxFace && same >= kSameUnderBox;
    });
    KeepScreenshot(closed.get(), ShotName("about-box-closed"));
    EXPECT_LT(face, kNoBoxFace) << "the about box stays on the screen";
    EXPECT_GE(same, kSameUnderBox) << "where the about box was, the screen is not as before";
}

// A file that cannot be opened at start-up: its message box comes before the main window is
// shown, and so without the splash screen, which is drawn in the main window. Seen: the box
// alone, which takes the first key.
void MissingFileBoxAboveSplash() {
    if (lane->game) {
        lane->errors += lane->game->Errors();
        lane->game.reset();
    }
    ASSERT_TRUE(WaitFor([] {
        GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
        return screen && !AreaOnDesktop(screen.get(), lane->empty.get());
    })) << "the desktop is not empty";
    WaylandProgram program(
        {.arguments = {Environment("MARROWBAY_TEST_TMP") + "/no such folder/game.marrow"}});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(WaitFor([&] { return BoxOpen(program, kBoxTitle); })) << "no message box";
    GObjectPtr<GdkPixbuf> shot;
    std::optional<Area> box;
    ASSERT_TRUE(WaitFor([&] {
        shot = lane->desktop.Screenshot();
        box = shot ? AreaOnDesktop(shot.get(), lane->empty.get()) : std::nullopt;
        return box.has_value();
    })) << "no message box on the screen";
    KeepScreenshot(shot.get(), ShotName("missing-file-box-above-splash"));
    EXPECT_FALSE(
        FindPartOfPicture(shot.get(), lane->splash.get(), kSplashBesideBox, lane->empty.get()))
        << "a splash picture shows beside the message box at " << box->x << "," << box->y;
    // Nothing takes the first key from it.
    AnswerBox(program, kBoxTitle);
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_NE(*status, 0);
    lane->errors += program.Errors();
}

// Exactly one caption above the menu bar: the compositor's, where it draws one round the
// window, or the program's own, judged from the screen: rows above the menu bar beyond its own
// margin (a few pixels) are a title bar of the program's.
constexpr int kOwnCaptionRows = 16;

// sway keeps its title on a tiled window only: floated, the window is left to draw its own caption,
// and tiled again, it gets sway's back. The player sees one title bar in each state, at once.
void OneTitleBarFloatingAndTiledAgain() {
    struct State {
        bool floating;
        const char* border; // sway's: none of its own ("csd") or its title bar ("normal")
        bool own;           // the program's caption above its menu bar
    };
    for (const State state : {State{true, "csd", true}, State{false, "normal", false}}) {
        ASSERT_TRUE(RunTool({"swaymsg", std::string("[title=\"^Marrowbay$\"] floating ") +
                                            (state.floating ? "enable" : "disable")}));
        std::string seen = "sway lists no main window";
        const bool reached = WaitFor([&] {
            for (const SwayWindow& window : SwayWindows()) {
                if (window.title != kMainTitle || window.contentWidth <= 0) {
                    continue;
                }
                GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
                const int rows =
                    screen ? RowsAboveMenuBar(screen.get(),
                                              Area{window.contentX, window.contentY,
                                                   window.contentWidth, window.contentHeight})
                           : 0;
                seen = std::string(window.floating ? "floating" : "tiled") + ", sway's border \"" +
                       window.border + "\", " + std::to_string(rows) + " rows above the menu bar";
                if (screen) {
                    KeepScreenshot(screen.get(), ShotName(state.floating ? "one-title-bar-floating"
                                                                         : "one-title-bar-tiled"));
                }
                return window.floating == state.floating && window.border == state.border &&
                       (rows >= kOwnCaptionRows) == state.own;
            }
            return false;
        });
        EXPECT_TRUE(reached) << (state.floating ? "floated" : "tiled again") << ", the window is "
                             << seen << "; expected sway's border \"" << state.border << "\" and "
                             << (state.own ? "the program's own caption" : "none of the program's");
    }
}

void OneTitleBar() {
    ASSERT_TRUE(lane->game);
    GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
    ASSERT_TRUE(screen);
    KeepScreenshot(screen.get(), ShotName("one-title-bar"));
    std::optional<Area> own = MainWindowArea(screen.get());
    bool compositors = false;
    std::string whose = lane->desktop.Name() + " draws no caption round a window";
    if (lane->desktop.Kind() == Compositor::Sway) {
        const auto main = WaitForWindow(kMainTitle);
        ASSERT_TRUE(main);
        compositors = main->border == "normal";
        whose = "sway's border is \"" + main->border + "\"";
    } else if (lane->desktop.Kind() == Compositor::Kwin) {
        own.reset();
        for (const KwinWindow& window : KwinWindows()) {
            if (window.caption == kMainTitle) {
                compositors = !window.noBorder;
                own = Area{window.x, window.clientY, window.width,
                           window.y + window.height - window.clientY};
            }
        }
        whose = compositors ? "KWin draws its caption" : "KWin draws none";
    }
    ASSERT_TRUE(own) << "the compositor does not list the main window";
    const int rows = RowsAboveMenuBar(screen.get(), *own);
    const bool owns = rows >= kOwnCaptionRows;
    EXPECT_EQ(int{compositors} + int{owns}, 1)
        << whose << "; the window's own top holds " << rows
        << " rows above its menu bar: " << (owns ? "a title bar of its own" : "no title bar");
    if (lane->desktop.Kind() != Compositor::Sway) {
        EXPECT_EQ(TitleBarButtons(lane->game->Pid(), kMainTitle), std::vector<std::string>{});
    } else {
        OneTitleBarFloatingAndTiledAgain();
    }
}

void AboutBoxCentred() {
    // Frames included, the about box's middle is the main window's, within a pixel or two
    // (halves and rounding): compared doubled, in whole pixels.
    ASSERT_TRUE(lane->aboutBox && lane->mainBox) << "the about box was not seen";
    const Area& box = *lane->aboutBox;
    const Area& main = *lane->mainBox;
    const int dx = (2 * box.x + box.width) - (2 * main.x + main.width);
    const int dy = (2 * box.y + box.height) - (2 * main.y + main.height);
    EXPECT_TRUE(std::abs(dx) <= 4 && std::abs(dy) <= 4)
        << "the about box " << box.width << "x" << box.height << "+" << box.x << "+" << box.y
        << " is off the middle of the main window " << main.width << "x" << main.height << "+"
        << main.x << "+" << main.y << " by " << dx / 2.0 << "," << dy / 2.0;
}

// The compositor's own close, as its window controls and keys send it; the program ends as after
// File > Exit.
void CloseRequestCloses() {
    ASSERT_TRUE(lane->game);
    WaylandProgram& game = *lane->game;
    switch (lane->desktop.Kind()) {
    case Compositor::Sway:
        ASSERT_TRUE(RunTool({"swaymsg", "[title=\"^Marrowbay$\"] kill"}));
        break;
    case Compositor::Kwin:
        ASSERT_TRUE(KwinCloseWindow(kMainTitle)) << "KWin has no window to close";
        break;
    case Compositor::Mutter:
    case Compositor::GnomeShell:
        ASSERT_TRUE(WaitFor([&] { return MainWindowOpen(game); }));
        ASSERT_TRUE(lane->desktop.Type({"alt+F4"}));
        break;
    case Compositor::Weston:
        GTEST_SKIP() << "weston offers no close request from outside: no keyboard reaches its "
                        "bindings and it has no window list to act on";
    case Compositor::Cage:
        GTEST_SKIP() << "cage, a kiosk, has no way to close its program: no binding, no "
                        "window controls";
    }
    const auto status = game.WaitForExit();
    lane->errors += game.Errors();
    lane->game.reset();
    ASSERT_TRUE(status) << "the program did not end on the close request";
    EXPECT_EQ(*status, 0);
}

// The other program's window that the test opens over the game (MainOtherWindow): one colour that
// the splash picture does not hold.
constexpr Rgb kOtherColour{0xff, 0x00, 0xff};
constexpr char kOtherWindowFlag[] = "--other-program-window";
// Pixels of the splash's place that the other window covers at least, to be judged over it.
constexpr long kOtherShown = 2'000;

bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

// A new start: while its splash shows, another program's window opens and takes the focus, as
// when the player switches to it. Where that window shows inside the splash's place in a first
// look, later looks must not show the splash again, until the splash has gone.
void SplashNotAboveOtherProgram() {
    WaylandProgram program;
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForTrace("navigate "));
    std::optional<Place> place;
    ASSERT_TRUE(WaitFor([&] {
        GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
        place = screen ? FindPicture(screen.get(), lane->splash.get(), lane->empty.get())
                       : std::nullopt;
        return place || program.HasTraced("splash hidden");
    }));
    ASSERT_TRUE(place) << "the splash picture never showed whole";
    const int width = gdk_pixbuf_get_width(lane->splash.get());
    const int height = gdk_pixbuf_get_height(lane->splash.get());
    GCharPtr self(g_file_read_link("/proc/self/exe", nullptr));
    ASSERT_TRUE(self);
    const int other = StartProcess({self.get(), kOtherWindowFlag}, {}, nullptr,
                                   Environment("MARROWBAY_TEST_TMP") + "/other-window.err");
    ASSERT_GT(other, 0);
    std::vector<bool> otherShown; // where, in the splash's place, the other window first showed
    long otherPixels = 0;
    bool covered = false;
    std::string seen = "the other program's window never showed where the splash is";
    GObjectPtr<GdkPixbuf> kept;
    WaitFor([&] {
        if (program.HasTraced("splash hidden")) {
            return true;
        }
        GObjectPtr<GdkPixbuf> screen = lane->desktop.Screenshot();
        if (!screen) {
            return false;
        }
        long colour = 0;
        long splashOverOther = 0;
        std::vector<bool> now(static_cast<std::size_t>(width) * height, false);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = place->x + x;
                const int sy = place->y + y;
                if (sx >= gdk_pixbuf_get_width(screen.get()) ||
                    sy >= gdk_pixbuf_get_height(screen.get())) {
                    continue;
                }
                const Rgb pixel = PixelAt(screen.get(), sx, sy);
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                now[at] = Near(pixel, kOtherColour);
                colour += now[at] ? 1 : 0;
                if (!otherShown.empty() && otherShown[at] &&
                    Near(pixel, PixelAt(lane->splash.get(), x, y))) {
                    ++splashOverOther;
                }
            }
        }
        if (otherShown.empty() && colour >= kOtherShown) {
            otherShown = std::move(now);
            otherPixels = colour;
            seen = "the other window showed over " + std::to_string(colour) +
                   " pixels of the splash's place at " + Describe(place);
            kept = std::move(screen);
        } else if (!otherShown.empty() && splashOverOther * 2 > otherPixels) {
            covered = true;
            seen = "the splash came back over " + std::to_string(splashOverOther) + " of the " +
                   std::to_string(otherPixels) + " pixels where the other window had shown";
            kept = std::move(screen);
            return true;
        } else if (otherShown.empty()) {
            kept = std::move(screen);
        }
        return false;
    });
    KeepScreenshot(kept.get(), ShotName("splash-not-above-other-program"));
    StopProcess(other, SIGTERM);
    EXPECT_TRUE(!otherShown.empty() && !covered)
        << "the splash showed above the other program: " << seen;
    lane->errors += program.Errors();
}

// The other program: one window of one colour, 800 by 600 (wherever the compositor puts it on
// the lane's screens, it overlaps the splash in their middle), until it is stopped.
int MainOtherWindow() {
    if (!gtk_init_check(nullptr, nullptr)) {
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Another program");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    GtkWidget* area = gtk_drawing_area_new();
    g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) {
                         cairo_set_source_rgb(cr, kOtherColour.r / 255.0, kOtherColour.g / 255.0,
                                              kOtherColour.b / 255.0);
                         cairo_paint(cr);
                         return TRUE;
                     }),
                     nullptr);
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    gtk_main();
    return 0;
}

// Lines in which GTK, GDK or GLib complained, in the program or its web processes: GLib writes
// them as "(marrowbay:12): Gdk-CRITICAL **: ...".
std::vector<std::string> Complaints(const std::string& errors) {
    std::vector<std::string> found;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        if (IsToolkitComplaint(line)) {
            found.push_back(line);
        }
    }
    return found;
}

// What the toolkit complained of on the way. Two complaints are the session's, not the
// program's: weston's headless session has no input seat, and GTK and the engine complain of the
// missing keyboard and pointer there; and the session's D-Bus offers no desktop portal, or one
// that has no settings to give.
void NoToolkitCriticals() {
    if (lane->game) {
        lane->errors += lane->game->Errors();
        lane->game.reset();
    }
    std::vector<std::string> complaints;
    for (const std::string& line : Complaints(lane->errors)) {
        const bool seatless = lane->desktop.Kind() == Compositor::Weston &&
                              (line.find("gdk_seat_get_keyboard") != std::string::npos ||
                               line.find("gdk_seat_get_pointer") != std::string::npos ||
                               line.find("gdk_device_get_position_double: assertion "
                                         "'GDK_IS_DEVICE (device)'") != std::string::npos);
        const bool portal = line.find("Failed to read portal settings") != std::string::npos ||
                            line.find("Settings portal not found") != std::string::npos;
        if (!seatless && !portal) {
            complaints.push_back(line);
        }
    }
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

// What the compositors of the lane do that the program cannot change: nothing at present.
constexpr std::array<KnownFault, 0> kKnownFaults{};

// Each check's known fault on this desktop, for the table.
std::map<std::string, std::string>& KnownFaultsSeen() {
    static std::map<std::string, std::string> seen;
    return seen;
}

// The lane's table for this desktop: each check's result, with the reason of a skip.
void PrintTable(const std::string& suite) {
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    std::printf("the lane's table for %s:\n", suite.c_str());
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& checks = *tests.GetTestSuite(i);
        for (int j = 0; j < checks.total_test_count(); ++j) {
            const ::testing::TestResult& result = *checks.GetTestInfo(j)->result();
            const auto known = KnownFaultsSeen().find(checks.GetTestInfo(j)->name());
            std::string seen = result.Skipped()                   ? "skipped"
                               : result.Failed()                  ? "FAILED"
                               : known != KnownFaultsSeen().end() ? known->second
                                                                  : "passed";
            if (result.Skipped() && result.total_part_count() > 0) {
                seen += ": " + std::string(result.GetTestPartResult(0).message());
            }
            std::printf("  %s %s %s\n", suite.c_str(), checks.GetTestInfo(j)->name(), seen.c_str());
        }
    }
}

class Check : public ::testing::Test {
  public:
    Check(std::string name, std::function<void()> body)
        : name_(std::move(name)), body_(std::move(body)) {}
    void TestBody() override {
        KnownFaultWatch watch(FindKnownFault(kKnownFaults, lane->desktop.Name(), name_));
        body_();
        if (const std::string known = watch.End(); !known.empty()) {
            KnownFaultsSeen()[name_] = known;
        }
    }

  private:
    std::string name_;
    std::function<void()> body_;
};

} // namespace
} // namespace marrowbay::testing

int main(int argc, char** argv) {
    using namespace marrowbay;
    using namespace marrowbay::testing;
    if (argc == 2 && std::string(argv[1]) == kOtherWindowFlag) {
        return MainOtherWindow();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const auto desktop = WaylandDesktop::FromEnvironment();
    if (!desktop) {
        std::fprintf(stderr, "run on a desktop of tests/desktop/wayland-session.sh\n");
        return 1;
    }
    const std::string picture = Environment("MARROWBAY_SOURCE_DIR") + "/resources/bitmap102.bmp";
    Lane state{
        *desktop, adopt(gdk_pixbuf_new_from_file(picture.c_str(), nullptr)), {}, {}, {}, 0, {}, {}};
    if (!state.splash) {
        std::fprintf(stderr, "no splash picture at %s\n", picture.c_str());
        return 1;
    }
    // The empty desktop, once drawn: weston's shell and mutter draw their background a moment
    // after the compositor starts; then two pictures in a row are the same.
    GObjectPtr<GdkPixbuf> empty;
    GObjectPtr<GdkPixbuf> previous;
    for (int attempt = 0; attempt < 900; ++attempt) {
        empty = desktop->Screenshot();
        const bool drawn =
            empty && (desktop->Kind() == Compositor::Weston
                          ? PixelAt(empty.get(), 1, 1) == kWestonBackground
                          // mutter's background is a gradient: its corner and middle differ
                          : desktop->Kind() != Compositor::Mutter ||
                                !(PixelAt(empty.get(), 0, 0) ==
                                  PixelAt(empty.get(), gdk_pixbuf_get_width(empty.get()) / 2,
                                          gdk_pixbuf_get_height(empty.get()) / 2)));
        if (drawn && previous && Different(empty.get(), previous.get()) == 0) {
            break;
        }
        previous = std::move(empty);
        g_usleep(100'000);
    }
    if (!empty) {
        std::fprintf(stderr, "no screenshot of the empty %s desktop\n", desktop->Name().c_str());
        return 1;
    }
    if (desktop->Kind() == Compositor::GnomeShell) {
        // GNOME Shell's top bar: the rows of its colour at the screen's right edge (the
        // pointer rests at its left).
        const int edge = gdk_pixbuf_get_width(empty.get()) - 1;
        const Rgb bar = PixelAt(empty.get(), edge, 0);
        while (state.panel < gdk_pixbuf_get_height(empty.get()) / 4 &&
               PixelAt(empty.get(), edge, state.panel) == bar) {
            ++state.panel;
        }
        KeepBelowTopBar(state.panel);
    }
    state.empty = std::move(empty);
    lane = &state;
    const std::string suite = "wayland_" + desktop->Name();
    const std::pair<const char*, void (*)()> checks[] = {
        {"splash-above-and-centred", SplashAboveAndCentred},
        {"main-window-maximized", MainWindowMaximized},
        {"caption-without-dead-buttons", CaptionWithoutDeadButtons},
        {"one-title-bar", OneTitleBar},
        {"key-scores", KeyScores},
        {"ctrl-n-restarts", CtrlNRestarts},
        {"alert-is-modal-window", AlertIsModalWindow},
        {"about-box-opens-and-closes", AboutBoxOpensAndCloses},
        {"about-box-centred", AboutBoxCentred},
        {"close-request-closes", CloseRequestCloses},
        {"splash-not-above-other-program", SplashNotAboveOtherProgram},
        {"missing-file-box-above-splash", MissingFileBoxAboveSplash},
        {"no-toolkit-criticals", NoToolkitCriticals},
    };
    for (const auto& [name, body] : checks) {
        ::testing::RegisterTest(
            suite.c_str(), name, nullptr, nullptr, __FILE__, __LINE__,
            [name = name, body = body]() -> ::testing::Test* { return new Check(name, body); });
    }
    const int result = RUN_ALL_TESTS();
    lane = nullptr;
    PrintTable(suite);
    return result;
}
