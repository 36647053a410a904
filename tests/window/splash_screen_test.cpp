// SPDX-License-Identifier: MIT
// The splash screen with real input: drawn over the main window in its middle at start, gone by
// itself, and used up by the first key press or button press anywhere in the program, while
// releases, motion and the wheel leave it. Judged from the screen.

#include "framework/command_ids.h"
#include "framework/resource_images.h"
#include "framework/window_system.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "shell/splash_placement.h"
#include "shell/splash_window.h"
#include "tests/support/app_session.h"
#include "tests/support/trace_lines.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

namespace marrowbay::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Logs what the page receives: "down:<keyCode>", "up:<keyCode>", "press:<charCode>",
// "mousedown:<button>", "mouseup:<button>", "wheel", and counts pointer moves.
constexpr char kInputLogPage[] = R"html(<html><body style="margin:0">
<div style="position:absolute; left:0; top:0; width:3000px; height:3000px"></div>
<script>
window.inputLog = [];
window.moves = 0;
const log = entry => inputLog.push(entry);
document.addEventListener('keydown', e => log('down:' + e.keyCode));
document.addEventListener('keyup', e => log('up:' + e.keyCode));
document.addEventListener('keypress', e => log('press:' + e.charCode));
document.addEventListener('mousedown', e => log('mousedown:' + e.button));
document.addEventListener('mouseup', e => log('mouseup:' + e.button));
document.addEventListener('wheel', () => log('wheel'));
document.addEventListener('mousemove', () => ++moves);
</script></body></html>)html";

struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the splash picture belongs on the screen: in the middle of the main window's area, as the
// X server has it, or at its top-left corner when the window is smaller than the picture.
ScreenBox ExpectedSplashBox(unsigned long mainWindow, GdkPixbuf* picture) {
    const ScreenArea area = WindowArea(mainWindow);
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const PixelPoint origin =
        CentredOrigin(width, height, {area.x, area.y, area.x + area.width, area.y + area.height});
    return {origin.x, origin.y, width, height};
}

// How many pixels of the screen, as the X server composes it from all windows, differ from the
// picture at box (all of them where the box leaves the screen); only those inside within, when
// given.
long PixelsDifferingFromPicture(const ScreenBox& box, GdkPixbuf* picture,
                                const std::optional<ScreenArea>& within = std::nullopt) {
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const ScreenImage screen = CaptureScreen(ScreenArea{box.x, box.y, width, height});
    const int channels = gdk_pixbuf_get_n_channels(picture);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        const guchar* want =
            gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture);
        for (int x = 0; x < width; ++x) {
            if (within && !ScreenImage{*within, {}}.Contains(box.x + x, box.y + y)) {
                continue;
            }
            if (!screen.Contains(box.x + x, box.y + y)) {
                ++differing;
                continue;
            }
            const guchar* a = want + x * channels;
            const unsigned got = screen.At(box.x + x, box.y + y);
            if (a[0] != ((got >> 16) & 0xff) || a[1] != ((got >> 8) & 0xff) ||
                a[2] != (got & 0xff)) {
                ++differing;
            }
        }
    }
    return differing;
}

// Started with the splash screen, unlike the other suites of the application object, and under a
// window manager, which stacks the windows as a desktop does.
class SplashScreen : public AppFixture {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
        app_ = std::make_unique<CMarrowbayApp>();
        // A command line without switches: the splash screen is on.
        static char name[] = "marrowbay";
        static char* argv[] = {name, nullptr};
        app_->SetCommandLine(1, argv);
        startedAt_ = Clock::now();
        ASSERT_TRUE(app_->InitInstance());
        startupSplash_ = CSplashWindow::GetCurrent();
        frame_ = dynamic_cast<CMainFrame*>(app_->GetMainWnd());
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(
            WaitUntil([] { return gtk_widget_get_mapped(frame_->GetSafeHwnd()); }, kOnMainLoop));
        window_ = XWindowOf(frame_->GetSafeHwnd());
        picture_ = LoadBitmapImage(IDB_SPLASH);
        ASSERT_TRUE(picture_);
    }
    static void TearDownTestSuite() {
        picture_.reset();
        AppFixture::TearDownTestSuite();
        windowManager_.reset();
    }

    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (name.starts_with("UpAtStart")) {
            return; // that one watches the start-up splash screen undisturbed
        }
        // Every other test raises splash screens of its own.
        if (CSplashWindow* splash = CSplashWindow::GetCurrent()) {
            splash->HideSplashWindow();
        }
        ASSERT_TRUE(ShowPage(WebView(), kInputLogPage, kFixtureBase));
    }

    static std::string InputLog() {
        return RunScript(WebView(), "return inputLog.join(' ');").value_or("(no page)");
    }
    static int Moves() { return std::stoi(RunScript(WebView(), "return moves;").value_or("-1")); }
    static bool PageLogShows(const std::string& entry) {
        return WaitUntil(
            [&] { return (" " + InputLog() + " ").find(" " + entry + " ") != std::string::npos; },
            kOnMainLoop);
    }
    static void ClearLog() { RunScript(WebView(), "inputLog = []; moves = 0; return 0;"); }

    // A fresh splash screen over the shown main window, with the focus on the main window.
    static bool RaiseSplash() {
        if (!TypeKeysX11(window_, {})) {
            return false;
        }
        CSplashWindow::ShowSplashWindow(frame_);
        // Up once the screen shows it: the window manager maps it in its own time.
        return CSplashWindow::GetCurrent() != nullptr &&
               WaitUntil(
                   [] {
                       return CSplashWindow::GetCurrent() != nullptr &&
                              PixelsDifferingFromPicture(SplashBox(), picture_.get()) == 0;
                   },
                   kOnMainLoop);
    }

    static ScreenBox SplashBox() { return ExpectedSplashBox(window_, picture_.get()); }

    // Waits until the toolkit has the main window's size the X server has (where the window
    // manager left it, when it stopped), and has drawn it so.
    static bool ToolkitKnowsTheWindowArea() {
        const bool known = WaitUntil(
            [] {
                GtkAllocation allocation;
                gtk_widget_get_allocation(frame_->GetSafeHwnd(), &allocation);
                const ScreenArea area = WindowArea(window_);
                return area.width == allocation.width && area.height == allocation.height;
            },
            kOnMainLoop);
        Settle();
        return known;
    }

    // A point of the page that the splash screen does not cover: near the view's left edge.
    static std::pair<int, int> PagePointBesideSplash() {
        GtkWidget* view = frame_->GetActiveView()->GetSafeHwnd();
        const auto [centreX, centreY] = ScreenCenter(view);
        GtkAllocation allocation;
        gtk_widget_get_allocation(view, &allocation);
        return {centreX - allocation.width / 2 + 20, centreY};
    }
    static bool MouseTo(int x, int y) {
        return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    }

    static inline CSplashWindow* startupSplash_ = nullptr;
    static inline Clock::time_point startedAt_;
    static inline GObjectPtr<GdkPixbuf> picture_;
};

// Whether a window of the program's, other than the main window, shows on the screen.
bool OtherWindowOfOursShows(unsigned long mainWindow) {
    for (const ShownWindow& window : ShownWindowsBottomUp()) {
        if (window.id != mainWindow && window.title.empty() && !window.types.empty()) {
            return true;
        }
    }
    return false;
}

TEST_F(SplashScreen, UpAtStartInTheMiddleOfTheMainWindowAndGoneByItselfAfterFiveSeconds) {
    ASSERT_NE(startupSplash_, nullptr) << "no splash screen at start";
    ASSERT_EQ(CSplashWindow::GetCurrent(), startupSplash_) << "gone before the test looked";

    // The screen shows the whole picture in the middle of the main window, over its view: drawn
    // in the main window's own surface, with no window of its own for a window manager to place.
    // The window manager maximizes the main window in its own time: the middle is where the
    // window is when the picture shows.
    ScreenBox box;
    EXPECT_TRUE(WaitUntil(
        [&] {
            box = SplashBox();
            return CSplashWindow::GetCurrent() == startupSplash_ &&
                   PixelsDifferingFromPicture(box, picture_.get()) == 0;
        },
        kOnMainLoop))
        << PixelsDifferingFromPicture(box, picture_.get()) << " pixels differ at " << box.x << ","
        << box.y;
    EXPECT_FALSE(OtherWindowOfOursShows(window_));

    // No input at all: it goes by itself, not before five seconds from its creation.
    ASSERT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
    EXPECT_GE(Clock::now() - startedAt_, std::chrono::milliseconds(5000));
    // The main window is drawn where the picture was at once, without waiting for a frame.
    gdk_display_sync(gdk_display_get_default());
    EXPECT_GT(PixelsDifferingFromPicture(box, picture_.get()), box.width * box.height / 2);
}

TEST_F(SplashScreen, PaintedAtOnceOverTheShownMainWindow) {
    // On a bare X server too, where nothing else maps or stacks anything.
    windowManager_.reset();
    ASSERT_TRUE(TypeKeysX11(window_, {}));
    ASSERT_TRUE(ToolkitKnowsTheWindowArea());
    CSplashWindow::ShowSplashWindow(frame_);
    ASSERT_NE(CSplashWindow::GetCurrent(), nullptr);
    // No event handled since: the picture is there because it was drawn when shown.
    gdk_display_sync(gdk_display_get_default());
    EXPECT_EQ(PixelsDifferingFromPicture(SplashBox(), picture_.get()), 0);

    ASSERT_TRUE(TypeKeysX11(window_, {"Escape"}));
    EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(windowManager_->Running());
}

TEST_F(SplashScreen, KeptInTheMiddleAsTheMainWindowChangesSize) {
    // Shown on a window that then changes size, as a kiosk compositor shows a window small and
    // grows it: never cut off, at the window's top-left corner while the window is smaller than
    // the picture. Sized by the test alone, with no window manager to keep it maximized.
    windowManager_.reset();
    ASSERT_TRUE(ToolkitKnowsTheWindowArea());
    GtkWindow* window = frame_->GetWindow();
    for (const auto& [width, height] : {std::pair{600, 300}, std::pair{900, 600}}) {
        bool judged = false;
        // The splash screen may go by itself meanwhile on a busy machine: then again.
        for (int attempt = 0; attempt < 3 && !judged; ++attempt) {
            if (CSplashWindow* splash = CSplashWindow::GetCurrent()) {
                splash->HideSplashWindow();
            }
            ASSERT_TRUE(RaiseSplash());
            gtk_window_resize(window, width, height);
            // No lower than the menu and bars need: near the height asked for is enough.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const ScreenArea area = WindowArea(window_);
                    return area.width == width && std::abs(area.height - height) < 60;
                },
                kOnMainLoop))
                << width << "x" << height << ": " << WindowArea(window_).width << "x"
                << WindowArea(window_).height;
            // Where the window is; outside it the screen shows what is behind.
            const ScreenArea area = WindowArea(window_);
            const bool shown = WaitUntil(
                [&] {
                    return CSplashWindow::GetCurrent() == nullptr ||
                           PixelsDifferingFromPicture(SplashBox(), picture_.get(), area) == 0;
                },
                kOnMainLoop);
            judged = CSplashWindow::GetCurrent() != nullptr;
            if (judged) {
                EXPECT_TRUE(shown) << width << "x" << height << ": "
                                   << PixelsDifferingFromPicture(SplashBox(), picture_.get(), area)
                                   << " pixels differ";
            }
            if (area.height < SplashBox().height) {
                EXPECT_EQ(SplashBox().y, area.y);
            }
        }
        EXPECT_TRUE(judged) << "the splash screen always went before the test looked";
    }
    ASSERT_TRUE(TypeKeysX11(window_, {"Escape"}));
    EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(windowManager_->Running());
    MaximizeWindow(window);
    ASSERT_TRUE(WaitUntil([&] { return WindowArea(window_).width > 900; }, kOnMainLoop));
}

TEST_F(SplashScreen, FirstKeyPressOnlyHidesItAndThePageNeverSeesIt) {
    // Letters, arrows, a lone modifier, Alt and F10 (which would open the menu) all count.
    for (const char* key : {"d", "Left", "Shift_L", "Control_L", "Alt_L", "F10", "Return"}) {
        ClearLog();
        ASSERT_TRUE(RaiseSplash()) << key;
        ASSERT_TRUE(Xdotool({"key", key})) << key;
        EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop))
            << key;
        // The next key reaches the page, and is the first thing it sees but key releases.
        ASSERT_TRUE(TypeKeysX11(window_, {"x"}));
        ASSERT_TRUE(PageLogShows("press:120")) << key << ": " << InputLog();
        std::string seen;
        std::istringstream entries(InputLog());
        for (std::string entry; entries >> entry;) {
            if (!entry.starts_with("up:")) {
                seen += (seen.empty() ? "" : " ") + entry;
            }
        }
        EXPECT_EQ(seen, "down:88 press:120") << "after " << key << ": " << InputLog();
        // F10 was used up: no menu opened.
        EXPECT_FALSE(gtk_widget_get_mapped(gtk_widget_get_parent(frame_->GetMenuItem(ID_FILE_NEW))))
            << key;
    }
}

TEST_F(SplashScreen, CtrlHidesItAndNThenStartsANewGame) {
    ASSERT_TRUE(RaiseSplash());
    // Ctrl down, N down and up, Ctrl up: the Ctrl press hides the splash screen, Ctrl+N is the
    // accelerator.
    ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
    EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
    EXPECT_TRUE(WaitUntil(
        [] {
            const char* uri = webkit_web_view_get_uri(WebView());
            return uri != nullptr && std::string(uri).starts_with("res:");
        },
        kOnMainLoop))
        << "Ctrl+N did not start a new game";
    ASSERT_TRUE(ShowPage(WebView(), kInputLogPage, kFixtureBase));
}

TEST_F(SplashScreen, ClickOnTheMenuBarOnlyHidesItTheNextOpensTheMenu) {
    GtkWidget* help = gtk_menu_get_attach_widget(
        GTK_MENU(gtk_widget_get_parent(frame_->GetMenuItem(ID_APP_ABOUT))));
    GtkWidget* popup = gtk_widget_get_parent(frame_->GetMenuItem(ID_APP_ABOUT));
    ASSERT_TRUE(RaiseSplash());
    const auto [x, y] = ScreenCenter(help);
    ASSERT_TRUE(MouseTo(x, y));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
    Settle();
    EXPECT_FALSE(gtk_widget_get_mapped(popup));

    ASSERT_TRUE(Xdotool({"click", "1"}));
    EXPECT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(popup); }, kOnMainLoop));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_mapped(popup); }, kOnMainLoop));
}

TEST_F(SplashScreen, EachButtonPressOnThePageOrOnTheSplashOnlyHidesIt) {
    const auto [pageX, pageY] = PagePointBesideSplash();
    for (const char* button : {"1", "2", "3"}) {
        for (const bool onSplash : {false, true}) {
            ClearLog();
            ASSERT_TRUE(RaiseSplash());
            const ScreenBox box = SplashBox();
            if (onSplash) {
                ASSERT_TRUE(MouseTo(box.x + box.width / 2, box.y + box.height / 2));
            } else {
                ASSERT_TRUE(pageX < box.x);
                ASSERT_TRUE(MouseTo(pageX, pageY));
            }
            ASSERT_TRUE(Xdotool({"click", button}));
            EXPECT_TRUE(
                WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop))
                << "button " << button << (onSplash ? " on the splash" : " on the page");
            // A key afterwards marks the end of what the page was sent.
            ASSERT_TRUE(TypeKeysX11(window_, {"x"}));
            ASSERT_TRUE(PageLogShows("press:120"));
            EXPECT_EQ(InputLog().find("mousedown"), std::string::npos)
                << "button " << button << (onSplash ? " on the splash" : " on the page") << ": "
                << InputLog();
        }
    }
}

TEST_F(SplashScreen, ReleasesMotionAndTheWheelLeaveIt) {
    const auto [pageX, pageY] = PagePointBesideSplash();
    ClearLog();
    ASSERT_TRUE(TypeKeysX11(window_, {}));
    ASSERT_TRUE(MouseTo(pageX, pageY));
    // Pressed before the splash screen comes, released while it shows.
    ASSERT_TRUE(Xdotool({"keydown", "shift"}));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(PageLogShows("mousedown:0"));
    ASSERT_TRUE(RaiseSplash());
    CSplashWindow* splash = CSplashWindow::GetCurrent();

    ASSERT_TRUE(Xdotool({"keyup", "shift"}));
    EXPECT_TRUE(PageLogShows("up:16")) << InputLog();
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(PageLogShows("mouseup:0")) << InputLog();
    const int moves = Moves();
    ASSERT_TRUE(MouseTo(pageX + 5, pageY + 40));
    EXPECT_TRUE(WaitUntil([&] { return Moves() > moves; }, kOnMainLoop));
    ASSERT_TRUE(Xdotool({"click", "5"})); // a wheel turn
    EXPECT_TRUE(PageLogShows("wheel")) << InputLog();
    EXPECT_EQ(CSplashWindow::GetCurrent(), splash) << "the splash screen went";

    ASSERT_TRUE(TypeKeysX11(window_, {"Escape"}));
    EXPECT_TRUE(WaitUntil([] { return CSplashWindow::GetCurrent() == nullptr; }, kOnMainLoop));
}

// The splash picture as the program stores it.
GObjectPtr<GdkPixbuf> StoredSplashPicture() {
    const ResourceSet& resources = ProgramResources();
    const std::string path = std::string(resources.bundlePrefix) + "/" +
                             std::string(resources.FindBitmap(IDB_SPLASH)->file);
    return adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
}

// Waits until the screen shows the whole splash picture in the middle of the real program's main
// window (true), or a limit passes (false).
bool ScreenShowsSplashOver(unsigned long mainWindow, GdkPixbuf* picture) {
    return WaitUntil([&] {
        return PixelsDifferingFromPicture(ExpectedSplashBox(mainWindow, picture), picture) == 0;
    });
}

// Whether the real program, started with these arguments, shows the splash picture in the middle
// of its main window, judged once the main window has been drawn and the first page has loaded.
bool ProgramShowsSplash(const std::vector<std::string>& arguments) {
    const auto picture = StoredSplashPicture();
    if (!picture) {
        ADD_FAILURE() << "no splash picture";
        return false;
    }
    ProgramRun program({.arguments = arguments});
    if (!program.WaitForLine(TracePrefix(TraceKind::kShown)) ||
        !program.WaitForLine(TracePrefix(TraceKind::kLoaded))) {
        ADD_FAILURE() << "the program did not start";
        return false;
    }
    const unsigned long mainWindow = FindWindowNamed("Marrowbay");
    const bool traced = std::ranges::any_of(program.Lines(), [](const std::string& line) {
        return IsTraceLine(line, TraceKind::kSplashShown);
    });
    // Drawn with the main window's first picture: there by now, when there is one.
    return mainWindow != 0 &&
           (traced || PixelsDifferingFromPicture(ExpectedSplashBox(mainWindow, picture.get()),
                                                 picture.get()) == 0);
}

TEST(SplashStart, MessageBoxOfAFileThatCannotBeOpenedShowsAloneAndTakesTheKeyboard) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    const std::string missing = std::string(tmp) + "/no such folder/game.marrow";
    for (const bool withWindowManager : {true, false}) {
        const char* const desktop = withWindowManager ? "openbox" : "no window manager";
        std::optional<WindowManager> windowManager;
        if (withWindowManager) {
            windowManager.emplace();
            ASSERT_TRUE(windowManager->Running());
        }
        // Windows of this test's own program are not the box's program's.
        std::vector<unsigned long> before;
        for (const ShownWindow& window : ShownWindowsBottomUp()) {
            before.push_back(window.id);
        }
        ProgramRun program({.arguments = {missing}});
        // The box comes before the main window is ever shown, and so does no splash screen: the
        // screen shows the box alone.
        unsigned long box = 0;
        WaitUntil([&] {
            for (const ShownWindow& window : ShownWindowsBottomUp()) {
                if (window.title == "Marrowbay" &&
                    window.types == std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}) {
                    box = window.id;
                }
            }
            return box != 0;
        });
        ASSERT_NE(box, 0u) << desktop << ": no message box";
        // No main window, and so no splash screen.
        for (const ShownWindow& window : ShownWindowsBottomUp()) {
            EXPECT_TRUE(window.id == box || window.title != "Marrowbay" ||
                        std::ranges::find(before, window.id) != before.end())
                << desktop << ": " << window.title << " " << window.id << " "
                << (window.types.empty() ? "" : window.types[0]) << " shows beside the box " << box;
        }
        // Enter answers it with the pointer away from it, whether or not anything gives it the
        // keyboard; then the program ends as a start-up failure.
        ASSERT_TRUE(Xdotool({"mousemove", "--sync", "0", "0"}));
        EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == box; }, kOnMainLoop))
            << desktop << ": the box does not have the keyboard";
        ASSERT_TRUE(Xdotool({"key", "Return"}));
        const auto status = program.WaitForExit();
        ASSERT_TRUE(status.has_value()) << desktop << ": the program did not end";
        EXPECT_NE(*status, 0);
    }
}

TEST(SplashStacking, AnotherProgramsWindowActivatedWhileItShowsIsNotCoveredByIt) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    const auto picture = StoredSplashPicture();
    ASSERT_TRUE(picture);
    // On a machine so busy that the splash screen went before the other window came, the program
    // is started again.
    bool seenTogether = false;
    for (int run = 0; run < 3 && !seenTogether; ++run) {
        ProgramRun program;
        ASSERT_TRUE(program.WaitForLine(TracePrefix(TraceKind::kSplashShown)))
            << "no splash screen";
        const unsigned long mainWindow = FindWindowNamed("Marrowbay");
        ASSERT_NE(mainWindow, 0u) << "no main window";
        ASSERT_TRUE(ScreenShowsSplashOver(mainWindow, picture.get()))
            << "the splash picture is not in the middle of the main window";
        OtherProgramWindow other("Another program");
        // The user switches to it and puts it over the middle of the game.
        const ScreenBox box = ExpectedSplashBox(mainWindow, picture.get());
        const std::string otherId = WindowArgument(other.Id());
        ASSERT_TRUE(Xdotool({"windowactivate", "--sync", otherId}));
        ASSERT_TRUE(Xdotool({"windowmove", "--sync", otherId, std::to_string(box.x + 100),
                             std::to_string(box.y + 100)}));
        const ScreenArea otherArea = WindowArea(other.Id());
        const int overlapWidth = std::min(box.x + box.width, otherArea.x + otherArea.width) -
                                 std::max(box.x, otherArea.x);
        const int overlapHeight = std::min(box.y + box.height, otherArea.y + otherArea.height) -
                                  std::max(box.y, otherArea.y);
        ASSERT_TRUE(overlapWidth > 0 && overlapHeight > 0) << "the other window is not over it";
        const long overlap = static_cast<long>(overlapWidth) * overlapHeight;
        // Where the other window is, the screen shows it; the rest of the picture still shows
        // beside it, or the splash screen went meanwhile and the run is not judged.
        const long differingUnder = PixelsDifferingFromPicture(box, picture.get(), otherArea);
        const long differingAll = PixelsDifferingFromPicture(box, picture.get());
        // (The window manager's frame of the other window covers some of it.)
        if (differingAll - differingUnder < (box.width * box.height - overlap) / 4) {
            seenTogether = true;
            EXPECT_GT(differingUnder, overlap / 2)
                << "the splash screen covers another program's window";
        }
    }
    EXPECT_TRUE(seenTogether) << "the splash screen was never up with the other window";
}

TEST(SplashSwitch, EmbeddingAndAutomationStartWithoutIt) {
    EXPECT_TRUE(ProgramShowsSplash({}));
    for (const char* argument : {"/Embedding", "-EMBEDDING", "/automation"}) {
        EXPECT_FALSE(ProgramShowsSplash({argument})) << argument;
    }
}

} // namespace
} // namespace marrowbay::testing
