// The splash screen with real input: up at start, gone by itself, and used up by the first key
// press or button press anywhere in the program, while releases, motion and the wheel leave it.

#include "framework/command_ids.h"
#include "framework/resource_images.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "shell/splash_placement.h"
#include "shell/splash_window.h"
#include "tests/support/app_session.h"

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

ScreenBox SplashBox() {
    CSplashWindow* splash = CSplashWindow::GetCurrent();
    GdkWindow* window = splash != nullptr ? gtk_widget_get_window(splash->GetSafeHwnd()) : nullptr;
    if (window == nullptr) {
        return {};
    }
    ScreenBox box;
    gdk_window_get_origin(window, &box.x, &box.y);
    box.width = gdk_window_get_width(window);
    box.height = gdk_window_get_height(window);
    return box;
}

// How many pixels of the screen, as the X server composes it from all windows, differ from the
// picture at box (all of them where the box leaves the screen).
long PixelsDifferingFromPicture(const ScreenBox& box, GdkPixbuf* picture) {
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const ScreenImage screen = CaptureScreen(ScreenArea{box.x, box.y, width, height});
    const int channels = gdk_pixbuf_get_n_channels(picture);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        const guchar* want =
            gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture);
        for (int x = 0; x < width; ++x) {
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

// Where the window manager stacks a window among those it manages; -1 when it lists none.
long StackingPlace(unsigned long window) {
    const std::vector<unsigned long> stacking = ManagedWindowsBottomUp();
    const auto found = std::ranges::find(stacking, window);
    return found == stacking.end() ? -1 : found - stacking.begin();
}

// Started with the splash screen, unlike the other suites of the application object, and under a
// window manager, which stacks the windows as a desktop does.
class SplashScreen : public AppFixture {
  protected:
    static void SetUpTestSuite() {
        windowManager_ = std::make_unique<WindowManager>();
        ASSERT_TRUE(windowManager_->Running());
        ASSERT_TRUE(InitDisplay());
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
        ASSERT_TRUE(PumpUntil([] { return gtk_widget_get_mapped(frame_->GetSafeHwnd()); }));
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
        return PumpUntil(
            [&] { return (" " + InputLog() + " ").find(" " + entry + " ") != std::string::npos; });
    }
    static void ClearLog() { RunScript(WebView(), "inputLog = []; moves = 0; return 0;"); }

    // A fresh splash screen over the shown main window, with the focus on the main window.
    static bool RaiseSplash() {
        if (!TypeKeysX11(window_, {})) {
            return false;
        }
        CSplashWindow::ShowSplashWindow(frame_);
        // Up once the screen shows it: the window manager maps it in its own time.
        return CSplashWindow::GetCurrent() != nullptr && PumpUntil([] {
                   return CSplashWindow::GetCurrent() != nullptr &&
                          PixelsDifferingFromPicture(SplashBox(), picture_.get()) == 0;
               });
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

    static inline std::unique_ptr<WindowManager> windowManager_;
    static inline CSplashWindow* startupSplash_ = nullptr;
    static inline Clock::time_point startedAt_;
    static inline GObjectPtr<GdkPixbuf> picture_;
};

TEST_F(SplashScreen, UpAtStartCentredInTheWorkAreaAndGoneByItselfAfterFiveSeconds) {
    ASSERT_NE(startupSplash_, nullptr) << "no splash screen at start";
    ASSERT_EQ(CSplashWindow::GetCurrent(), startupSplash_) << "gone before the test looked";
    GtkWidget* widget = startupSplash_->GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(widget); }));
    GdkWindow* window = gtk_widget_get_window(widget);

    // Borderless, exactly the picture's size, owned by the main window: a window the window
    // manager keeps above the main window only, not one above every window on the screen.
    EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(widget)));
    EXPECT_NE(gdk_window_get_window_type(window), GDK_WINDOW_TEMP); // not override-redirect
    EXPECT_EQ(AtomNames(XWindowOf(widget), "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_SPLASH"});
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(widget)), frame_->GetWindow());
    const ScreenBox box = SplashBox();
    EXPECT_EQ(box.width, gdk_pixbuf_get_width(picture_.get()));
    EXPECT_EQ(box.height, gdk_pixbuf_get_height(picture_.get()));

    // The main window was not shown yet when the splash screen came: the work area is the
    // reference, halves rounded toward zero.
    GdkRectangle area;
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    EXPECT_EQ(box.x, (area.x + area.x + area.width) / 2 - box.width / 2);
    EXPECT_EQ(box.y, (area.y + area.y + area.height) / 2 - box.height / 2);

    // The picture shows on the screen, above the main window that came up after it: the window
    // manager stacks it above that window, and the screen shows all of it.
    const unsigned long splashWindow = XWindowOf(widget);
    EXPECT_TRUE(PumpUntil([&] {
        return CSplashWindow::GetCurrent() == startupSplash_ && StackingPlace(window_) >= 0 &&
               StackingPlace(splashWindow) > StackingPlace(window_);
    })) << "stacked at "
        << StackingPlace(splashWindow) << ", the main window at " << StackingPlace(window_);
    EXPECT_TRUE(PumpUntil([&] {
        return CSplashWindow::GetCurrent() == startupSplash_ &&
               PixelsDifferingFromPicture(box, picture_.get()) == 0;
    })) << PixelsDifferingFromPicture(box, picture_.get())
        << " pixels differ";

    // No input at all: it goes by itself, not before five seconds from its creation.
    ASSERT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }));
    EXPECT_GE(Clock::now() - startedAt_, std::chrono::milliseconds(5000));
    // The main window is drawn where the picture was, as soon as the window manager has taken
    // away what held the splash screen.
    EXPECT_TRUE(PumpUntil([&] {
        return PixelsDifferingFromPicture(box, picture_.get()) > box.width * box.height / 2;
    }));
}

TEST_F(SplashScreen, PaintedAtOnceCentredOnTheShownOwner) {
    // On a bare X server, where nothing else maps it, the picture is on the screen as soon as it
    // is shown. (A window manager maps a window in its own time.)
    windowManager_.reset();
    ASSERT_TRUE(TypeKeysX11(window_, {}));
    CSplashWindow::ShowSplashWindow(frame_);
    ASSERT_NE(CSplashWindow::GetCurrent(), nullptr);
    // No event handled since: the picture is there because it was drawn when shown.
    gdk_display_sync(gdk_display_get_default());
    const ScreenBox box = SplashBox();
    EXPECT_EQ(PixelsDifferingFromPicture(box, picture_.get()), 0);

    // The main window is shown now, so the splash screen is centred on it.
    GdkRectangle frame;
    gdk_window_get_frame_extents(gtk_widget_get_window(frame_->GetSafeHwnd()), &frame);
    GdkRectangle area;
    gdk_monitor_get_workarea(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    const ScreenPoint expected = CentredWindowOrigin(
        box.width, box.height, {area.x, area.y, area.x + area.width, area.y + area.height},
        ScreenRect{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height});
    EXPECT_EQ(box.x, expected.x);
    EXPECT_EQ(box.y, expected.y);

    ASSERT_TRUE(TypeKeysX11(window_, {"Escape"}));
    EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }));
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(windowManager_->Running());
}

TEST_F(SplashScreen, FirstKeyPressOnlyHidesItAndThePageNeverSeesIt) {
    // Letters, arrows, a lone modifier, Alt and F10 (which would open the menu) all count.
    for (const char* key : {"d", "Left", "Shift_L", "Control_L", "Alt_L", "F10", "Return"}) {
        ClearLog();
        ASSERT_TRUE(RaiseSplash()) << key;
        ASSERT_TRUE(Xdotool({"key", key})) << key;
        EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; })) << key;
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
    EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }));
    EXPECT_TRUE(PumpUntil([] {
        const char* uri = webkit_web_view_get_uri(WebView());
        return uri != nullptr && std::string(uri).starts_with("res:");
    })) << "Ctrl+N did not start a new game";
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
    EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }));
    Settle();
    EXPECT_FALSE(gtk_widget_get_mapped(popup));

    ASSERT_TRUE(Xdotool({"click", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(popup); }));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_mapped(popup); }));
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
            EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }))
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
    EXPECT_TRUE(PumpUntil([&] { return Moves() > moves; }));
    ASSERT_TRUE(Xdotool({"click", "5"})); // a wheel turn
    EXPECT_TRUE(PageLogShows("wheel")) << InputLog();
    EXPECT_EQ(CSplashWindow::GetCurrent(), splash) << "the splash screen went";

    ASSERT_TRUE(TypeKeysX11(window_, {"Escape"}));
    EXPECT_TRUE(PumpUntil([] { return CSplashWindow::GetCurrent() == nullptr; }));
}

// Whether the real program, started with these arguments, puts up a window of the splash
// picture's size before its first page loads.
bool ProgramShowsSplash(const std::vector<std::string>& arguments) {
    const ResourceSet& resources = ProgramResources();
    const std::string path = std::string(resources.bundlePrefix) + "/" +
                             std::string(resources.FindBitmap(IDB_SPLASH)->file);
    auto picture = adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
    if (!picture) {
        ADD_FAILURE() << "no splash picture";
        return false;
    }
    const std::string size = " " + std::to_string(gdk_pixbuf_get_width(picture.get())) + "x" +
                             std::to_string(gdk_pixbuf_get_height(picture.get())) + "+";
    ProgramRun program({}, arguments);
    if (!program.WaitForLine("navigate ")) {
        ADD_FAILURE() << "the program did not start";
        return false;
    }
    const auto tree = RunTool({"xwininfo", "-root", "-children"});
    return tree && tree->find(size) != std::string::npos;
}

// The program's splash screen and message box on the screen, and which of them is seen where
// they overlap.
struct ShownWindows {
    unsigned long splash = 0;
    unsigned long messageBox = 0;
    bool messageBoxAbove = false;
};

ShownWindows LookAtTheScreen() {
    ShownWindows shown;
    for (const ShownWindow& window : ShownWindowsBottomUp()) {
        if (window.types == std::vector<std::string>{"_NET_WM_WINDOW_TYPE_SPLASH"}) {
            shown.splash = window.id;
            shown.messageBoxAbove = false;
        } else if (window.title == "Marrowbay" &&
                   window.types == std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}) {
            shown.messageBox = window.id;
            shown.messageBoxAbove = true;
        }
    }
    return shown;
}

TEST(SplashStacking, MessageBoxOfAFileThatCannotBeOpenedShowsAboveTheSplash) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    const std::string missing = std::string(tmp) + "/no such folder/game.marrow";

    // The message box comes at once, the splash screen goes after five seconds: on a machine so
    // busy that it went before the test could look, the program is started again.
    bool seenTogether = false;
    for (int run = 0; run < 3 && !seenTogether; ++run) {
        ProgramRun program({}, {missing});
        ShownWindows shown;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (shown.messageBox == 0 && std::chrono::steady_clock::now() < deadline) {
            shown = LookAtTheScreen();
            if (shown.messageBox == 0) {
                g_usleep(20'000);
            }
        }
        ASSERT_NE(shown.messageBox, 0u) << "no message box";
        if (shown.splash != 0) {
            seenTogether = true;
            EXPECT_TRUE(shown.messageBoxAbove) << "the message box is under the splash screen";
        }
        // A key while the splash screen shows only hides it (Shift does nothing else in the
        // message box); then the message box answers Enter, and the program ends as a start-up
        // failure.
        const std::string box = WindowArgument(shown.messageBox);
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", box, "key", "Shift_L"}));
        while (LookAtTheScreen().splash != 0 && std::chrono::steady_clock::now() < deadline) {
            g_usleep(20'000);
        }
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", box, "key", "Return"}));
        const auto status = program.WaitForExit();
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_NE(*status, 0);
    }
    EXPECT_TRUE(seenTogether) << "the splash screen was never up with the message box";
}

TEST(SplashStacking, AnotherProgramsWindowActivatedWhileItShowsIsNotCoveredByIt) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    // As above: on a machine so busy that the splash screen went before the other window came,
    // the program is started again.
    bool seenTogether = false;
    for (int run = 0; run < 3 && !seenTogether; ++run) {
        ProgramRun program;
        unsigned long splash = 0;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (splash == 0 && std::chrono::steady_clock::now() < deadline) {
            for (const ShownWindow& window : ShownWindowsBottomUp()) {
                if (window.types == std::vector<std::string>{"_NET_WM_WINDOW_TYPE_SPLASH"}) {
                    splash = window.id;
                }
            }
            if (splash == 0) {
                g_usleep(20'000);
            }
        }
        ASSERT_NE(splash, 0u) << "no splash screen";
        // The main window first: mapped after the splash screen, it comes up on top as any new
        // window does, and its splash screen with it.
        bool mainShown = false;
        while (!mainShown && std::chrono::steady_clock::now() < deadline) {
            for (const ShownWindow& window : ShownWindowsBottomUp()) {
                mainShown = mainShown || window.title == "Marrowbay";
            }
            if (!mainShown) {
                g_usleep(20'000);
            }
        }
        ASSERT_TRUE(mainShown) << "no main window";
        // The program puts its splash screen back over the main window once that is shown; the
        // user switches to another window after that, not within the same few milliseconds.
        ASSERT_TRUE(program.WaitForLine("splash raised")) << "the splash screen was not raised";
        OtherProgramWindow other("Another program");
        // The user switches to it (a window manager may keep a new window of another program
        // behind the focused one at first).
        ASSERT_TRUE(Xdotool({"windowactivate", "--sync", WindowArgument(other.Id())}));
        // Watched for as long as the splash screen shows: nothing the program does later in its
        // start-up may bring it back over the other window.
        bool covered = false;
        while (!covered && std::chrono::steady_clock::now() < deadline) {
            bool splashShown = false;
            bool otherShown = false;
            bool otherAbove = false;
            for (const ShownWindow& window : ShownWindowsBottomUp()) {
                if (window.id == splash) {
                    splashShown = true;
                    otherAbove = false;
                } else if (window.id == other.Id()) {
                    otherShown = true;
                    otherAbove = true;
                }
            }
            if (!splashShown) {
                break; // gone by itself
            }
            if (otherShown) { // once the window manager has framed and mapped it
                seenTogether = true;
                covered = !otherAbove;
            }
            g_usleep(20'000);
        }
        EXPECT_FALSE(covered) << "the splash screen covers another program's window";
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
