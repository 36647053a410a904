// SPDX-License-Identifier: MIT
// The real program (MARROWBAY_PROGRAM) on one X11 desktop, named by MARROWBAY_DESKTOP: openbox,
// xfwm4, metacity, mutter, kwin, gnome-shell, i3, fvwm3, or none (a bare X server). Each test is
// one check of what a player sees, judged from outside: the whole screen's pixels, the window
// manager's stacking and the windows' properties; keys and clicks are real, through the X server.
// The page hook (tests/pages/hook) reports the score. Screenshots go to MARROWBAY_SCREENSHOT_DIR
// when set. The tests run in order on one program run, which the close request ends; then a second
// start meets a missing file, and a third another program's window over its splash.

#include "framework/gobject_ptr.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/known_fault.h"
#include "tests/support/launcher.h"
#include "tests/support/policies.h"
#include "tests/support/program_facts.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Last: X11's headers define None, Bool... which gtest's own would take for its names.
#include <gdk/gdkx.h>

namespace marrowbay::testing {
namespace {

// Reading the screen or the window list is a process start or a whole capture: not too often.
constexpr WaitOptions kScreenPoll{.interval = 50ms};

struct Desktop {
    std::string name;
    std::vector<std::string> command; // empty: no window manager
    // A tiling manager fills the screen with the window and never calls it maximized.
    bool tiles = false;
};

// i3 without a configuration of its own asks the first-run questions; this one is its default
// behaviour (title bars, dialogs and splash screens floating) without the bar and autostarts.
constexpr char kI3Config[] =
    "# i3 config file (v4)\nfont pango:monospace 8\nfloating_modifier Mod1\n";

const Desktop& ChosenDesktop() {
    static const std::vector<Desktop> desktops = {
        {"openbox", {"openbox"}},
        {"xfwm4", {"xfwm4", "--sm-client-disable"}},
        {"metacity", {"metacity", "--sm-disable"}},
        {"mutter", {"mutter", "--x11", "--replace", "--sm-disable"}},
        {"kwin", {"kwin_x11", "--replace"}},
        {"gnome-shell", {"gnome-shell", "--x11", "--replace", "--sm-disable"}},
        {"i3", {"i3", "-c", Environment("MARROWBAY_TEST_TMP") + "/i3.config"}, true},
        {"fvwm3", {"fvwm3"}},
        {"none", {}},
    };
    static const Desktop unknown{"", {}};
    const std::string wanted = Environment("MARROWBAY_DESKTOP");
    const auto found = std::find_if(desktops.begin(), desktops.end(),
                                    [&](const Desktop& d) { return d.name == wanted; });
    return found == desktops.end() ? unknown : *found;
}

using Box = ScreenArea;

std::string Describe(const Box& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
           std::to_string(box.x) + "+" + std::to_string(box.y);
}

// How far the middle of a box is from the middle of another, doubled to stay in whole pixels.
std::pair<int, int> OffMiddle(const Box& box, const Box& on) {
    return {(2 * box.x + box.width) - (2 * on.x + on.width),
            (2 * box.y + box.height) - (2 * on.y + on.height)};
}

// Within a pixel or two (halves and rounding).
bool CentredOn(const Box& box, const Box& on) {
    const auto [dx, dy] = OffMiddle(box, on);
    return std::abs(dx) <= 4 && std::abs(dy) <= 4;
}

// A client window's box on the screen, without the window manager's frame.
std::optional<Box> ClientBox(unsigned long window) {
    // No X window is ever 0 wide: 0 means its size could not be read.
    const Box box = WindowArea(window);
    return box.width > 0 ? std::optional<Box>(box) : std::nullopt;
}

// The window and its ancestors below the root window, innermost first: the last is the
// manager's frame round it, or the window itself.
std::vector<unsigned long> WindowAndAncestors(unsigned long window) {
    std::vector<unsigned long> chain;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return chain;
    }
    while (window != 0 && window != PointerRoot) {
        chain.push_back(window);
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            break;
        }
        if (children != nullptr) {
            XFree(children);
        }
        window = parent == root ? 0 : parent;
    }
    XCloseDisplay(display);
    return chain;
}

// Whether the keys typed go to the window: the X focus is on it or on a window inside it (the
// toolkit's own focus window).
bool HasKeyboard(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    const std::vector<unsigned long> chain = WindowAndAncestors(focus);
    return std::find(chain.begin(), chain.end(), window) != chain.end();
}

// The window's top-level ancestor: the manager's frame round it, or the window itself.
unsigned long FrameWindow(unsigned long window) {
    const std::vector<unsigned long> chain = WindowAndAncestors(window);
    return chain.empty() ? window : chain.back();
}

// The box the player sees of a window: its client box with the frame the manager drew round it,
// as the manager announces it (a compositing manager's frame window also holds shadows and
// invisible borders), else as its frame window stands.
std::optional<Box> OuterBox(unsigned long window) {
    std::optional<Box> box = ClientBox(window);
    const std::vector<long> frame = PropertyNumbers(window, "_NET_FRAME_EXTENTS");
    if (box && frame.size() == 4) {
        box->x -= static_cast<int>(frame[0]);
        box->y -= static_cast<int>(frame[2]);
        box->width += static_cast<int>(frame[0] + frame[1]);
        box->height += static_cast<int>(frame[2] + frame[3]);
    } else if (box) {
        box = ClientBox(FrameWindow(window)).value_or(*box);
    }
    return box;
}

// The part of the screen a maximized window takes: the work area the manager announces, or the
// whole screen.
Box WorkArea() {
    GdkWindow* root = gdk_get_default_root_window();
    Box area{0, 0, gdk_window_get_width(root), gdk_window_get_height(root)};
    const std::vector<long> work =
        PropertyNumbers(gdk_x11_get_default_root_xwindow(), "_NET_WORKAREA");
    if (work.size() >= 4) {
        area = Box{static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
                   static_cast<int>(work[3])};
    }
    return area;
}

GObjectPtr<GdkPixbuf> WholeScreen() {
    GdkWindow* root = gdk_get_default_root_window();
    return adopt(gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                            gdk_window_get_height(root)));
}

void SaveShot(GdkPixbuf* shot, const std::string& name) {
    std::string folder = Environment("MARROWBAY_SCREENSHOT_DIR");
    if (folder.empty()) {
        folder = Environment("MARROWBAY_TEST_TMP");
    }
    if (shot == nullptr || folder.empty()) {
        return;
    }
    const std::string path = folder + "/" + ChosenDesktop().name + "-" + name + ".png";
    gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
}

const guchar* PixelAt(GdkPixbuf* picture, int x, int y) {
    return gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
           x * gdk_pixbuf_get_n_channels(picture);
}

bool SameColour(const guchar* a, const guchar* b, int tolerance) {
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

// How many pixels of the screen at (x, y) differ from the picture; all when it does not fit.
long DifferingPixels(GdkPixbuf* screen, GdkPixbuf* picture, int x, int y) {
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    if (screen == nullptr || x < 0 || y < 0 || x + width > gdk_pixbuf_get_width(screen) ||
        y + height > gdk_pixbuf_get_height(screen)) {
        return static_cast<long>(width) * height;
    }
    long differing = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!SameColour(PixelAt(picture, column, row), PixelAt(screen, x + column, y + row),
                            0)) {
                ++differing;
            }
        }
    }
    return differing;
}

// Whether the window's own picture is what the screen shows where it stands. Under a compositing
// manager the window's picture is its own; a window the manager has not painted yet, or painted
// under another, is not on the screen. Without one, the server reads the window's part of the
// screen, and the stacking tells what covers it. coveredByOthers: pixels that other windows
// above it may cover. A tenth of the pixels may differ: a compositor
// may lag behind a box's last change of look (its texts greyed while it waits for the focus).
bool OnScreen(GdkPixbuf* screen, unsigned long window, std::string* seen,
              long coveredByOthers = 0) {
    const auto box = ClientBox(window);
    // The window may go meanwhile: its errors are expected.
    GdkDisplay* display = gdk_display_get_default();
    gdk_x11_display_error_trap_push(display);
    struct PopTrap {
        GdkDisplay* display;
        ~PopTrap() { gdk_x11_display_error_trap_pop_ignored(display); }
    } popTrap{display};
    GObjectPtr<GdkWindow> foreign = adopt(gdk_x11_window_foreign_new_for_display(display, window));
    if (!box || !foreign || box->width <= 0 || box->height <= 0) {
        *seen = "the window is gone";
        return false;
    }
    GObjectPtr<GdkPixbuf> own =
        adopt(gdk_pixbuf_get_from_window(foreign.get(), 0, 0, box->width, box->height));
    if (!own) {
        *seen = "the window's picture cannot be read";
        return false;
    }
    const long differing = DifferingPixels(screen, own.get(), box->x, box->y);
    *seen = std::to_string(differing) + " of its " + std::to_string(box->width * box->height) +
            " pixels not on the screen at " + Describe(*box);
    return (differing - coveredByOthers) * 10 <= static_cast<long>(box->width) * box->height;
}

// Takes the whole screen into shot: whether the window is on it, with what was seen appended to
// seen after the label.
bool ShotShows(GObjectPtr<GdkPixbuf>& shot, unsigned long window, std::string& seen,
               const std::string& label) {
    shot = WholeScreen();
    std::string pixels;
    const bool shown = OnScreen(shot.get(), window, &pixels);
    seen += label + pixels;
    return shown;
}

// Whether one row of the screen holds a single colour from x to x + width: nothing drawn there.
bool PlainRow(GdkPixbuf* screen, int x, int width, int y) {
    const guchar* first = PixelAt(screen, x, y);
    for (int column = x + 1; column < x + width; ++column) {
        if (!SameColour(first, PixelAt(screen, column, y), 8)) {
            return false;
        }
    }
    return true;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The splash picture as the program stores it.
GObjectPtr<GdkPixbuf> SplashPicture() {
    const ResourceSet& resources = ProgramResources();
    const FileResource* file = resources.FindBitmap(IDB_SPLASH);
    if (file == nullptr) {
        return nullptr;
    }
    const std::string path = std::string(resources.bundlePrefix) + "/" + std::string(file->file);
    return adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
}

// The window that has the input focus, as the X server says; 0 when none.
unsigned long FocusedWindow() {
    return std::strtoul(RunTool({"xdotool", "getwindowfocus"}).value_or("0").c_str(), nullptr, 10);
}

// The test's own display, for the screen's pixels.
bool OpenTestDisplay() {
    static const bool open = gtk_init_check(nullptr, nullptr);
    return open;
}

// The main window as the screen shows it once the splash has gone: its client box, its box with
// the manager's frame, and the whole screen.
struct CaptionLook {
    Box client;
    Box outer;
    GObjectPtr<GdkPixbuf> shot;
};

constexpr int kEnd = 64;  // the width of each end of a caption looked at
constexpr int kInset = 4; // the frame's border

// How many rows of the window's top hold nothing at their left end: its own title bar, if it
// draws one, and the menu bar's top margin, down to the menu bar's first title.
int RowsAboveMenuBar(const CaptionLook& look) {
    const int bottom =
        std::min(look.client.y + look.client.height, gdk_pixbuf_get_height(look.shot.get()));
    int row = std::max(look.client.y, 0);
    while (row < bottom && PlainRow(look.shot.get(), look.client.x + kInset, kEnd, row)) {
        ++row;
    }
    return row - look.client.y;
}

// A button sits at either end of a caption. The caption is the manager's title (the frame's
// top) and any title bar the window draws itself above its menu bar: every row of those, at the
// caption's two ends, must hold one colour. "" when they do, else where they do not.
std::string ButtonsInCaption(const CaptionLook& look) {
    const int left = look.outer.x + kInset;
    const int right = look.outer.x + look.outer.width - kInset - kEnd;
    if (right <= left + kEnd) {
        return "the window is too narrow to tell: " + Describe(look.outer);
    }
    for (int row = look.outer.y + kInset; row < look.client.y; ++row) {
        if (!PlainRow(look.shot.get(), left, kEnd, row)) {
            return "the manager's caption holds something at its left end, row " +
                   std::to_string(row);
        }
        if (!PlainRow(look.shot.get(), right, kEnd, row)) {
            return "the manager's caption holds something at its right end, row " +
                   std::to_string(row);
        }
    }
    const int above = RowsAboveMenuBar(look);
    if (look.client.y + above >= look.client.y + look.client.height) {
        return "no menu bar found";
    }
    for (int row = look.client.y; row < look.client.y + above; ++row) {
        if (!PlainRow(look.shot.get(), right, kEnd, row)) {
            return "the window's own caption holds something at its right end, row " +
                   std::to_string(row);
        }
    }
    return "";
}

// What the checks are called in the lane's table, by test.
const std::map<std::string, std::string>& CheckNames() {
    static const std::map<std::string, std::string> names = {
        {"SplashAboveAndCentred", "splash-above-and-centred"},
        {"MainWindowMaximized", "main-window-maximized"},
        {"CaptionWithoutDeadButtons", "caption-without-dead-buttons"},
        {"KeyScores", "key-scores"},
        {"CtrlNRestarts", "ctrl-n-restarts"},
        {"AlertIsModalWindow", "alert-is-modal-window"},
        {"AboutBoxOpensAndCloses", "about-box-opens-and-closes"},
        {"MissingFileBoxAboveSplash", "missing-file-box-above-splash"},
        {"OneTitleBar", "one-title-bar"},
        {"AboutBoxCentred", "about-box-centred"},
        {"CloseRequestCloses", "close-request-closes"},
        {"SplashNotAboveOtherProgram", "splash-not-above-other-program"},
        {"NoToolkitCriticals", "no-toolkit-criticals"},
    };
    return names;
}

// What the window managers of the lane do that the program cannot change.
constexpr KnownFault kKnownFaults[] = {
    {"fvwm3", "caption-without-dead-buttons",
     "fvwm3's default configuration draws its own title with window menu, minimize, maximize and "
     "close buttons and reads no hint that would take them off (the program's own caption is "
     "dropped, so there is one title bar)"},
    {"fvwm3", "one-title-bar",
     "one title bar, fvwm3's, but with its minimize, maximize and close buttons"},
};

constexpr char kCredit[] = "Marrowbay Game \n\n By www.marrowbay.example";

class X11Desktop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = Environment("MARROWBAY_TEST_TMP");
        if (!OpenTestDisplay() || ChosenDesktop().name.empty() || folder_.empty()) {
            return;
        }
        splashPicture_ = SplashPicture();
        if (!ChosenDesktop().command.empty()) {
            EnvironmentPairs environment;
            if (ChosenDesktop().name == "i3") {
                std::ofstream(folder_ + "/i3.config") << kI3Config;
            }
            if (IsGnomeShell()) {
                // The session's bus stands in for the system bus the shell asks for; banners
                // off, as the one it shows warns of the session run as root.
                environment.emplace_back("DBUS_SYSTEM_BUS_ADDRESS",
                                         Environment("DBUS_SESSION_BUS_ADDRESS"));
                RunTool({"gsettings", "set", "org.gnome.desktop.notifications", "show-banners",
                         "false"});
            }
            manager_ = StartProcess(ChosenDesktop().command, environment, nullptr,
                                    folder_ + "/window-manager.err");
            managerRunning_ =
                manager_ > 0 && WaitForWindowManager() && (!IsGnomeShell() || LeaveOverview());
        }
        log_ = std::make_unique<PageReportLog>(folder_ + "/page-reports.log");
        program_ = Start({}, "program.err");
    }

    static void TearDownTestSuite() {
        program_.reset();
        if (manager_ > 0) {
            StopProcess(manager_, SIGTERM);
        }
        std::cout << "the lane's table for x11_" << ChosenDesktop().name << ":\n";
        for (const auto& [check, result] : results_) {
            std::cout << "  x11_" << ChosenDesktop().name << " " << check << " " << result << "\n";
        }
        splashPicture_.reset();
    }

    static bool IsGnomeShell() { return ChosenDesktop().name == "gnome-shell"; }

    // GNOME Shell starts in its overview, which a player leaves before the game is seen; once it
    // has shown (its start-up animation), it is told to hide, until it says it has.
    static bool LeaveOverview() {
        const std::vector<std::string> property = {
            "gdbus",           "call",          "--session",        "--dest",
            "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method"};
        auto call = [&](const std::string& method, const std::vector<std::string>& arguments) {
            std::vector<std::string> argv = property;
            argv.push_back("org.freedesktop.DBus.Properties." + method);
            argv.insert(argv.end(), {"org.gnome.Shell", "OverviewActive"});
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            return RunTool(argv).value_or("");
        };
        return WaitUntil([&] { return call("Get", {}).find("true") != std::string::npos; },
                         kScreenPoll) &&
               WaitUntil(
                   [&] {
                       call("Set", {"<false>"});
                       return call("Get", {}).find("false") != std::string::npos;
                   },
                   kScreenPoll);
    }

    void SetUp() override {
        ASSERT_FALSE(ChosenDesktop().name.empty())
            << "MARROWBAY_DESKTOP names no desktop of the lane: \""
            << Environment("MARROWBAY_DESKTOP") << "\"";
        ASSERT_TRUE(OpenTestDisplay()) << "no display";
        ASSERT_FALSE(folder_.empty()) << "needs MARROWBAY_TEST_TMP (tests/xvfb-session.sh)";
        ASSERT_TRUE(splashPicture_) << "no splash picture";
        if (!ChosenDesktop().command.empty()) {
            ASSERT_TRUE(managerRunning_) << ChosenDesktop().command[0] << " did not start";
        }
        ASSERT_TRUE(program_ && program_->Pid() > 0) << "the program did not start";
        watch_.emplace(FindKnownFault(kKnownFaults, ChosenDesktop().name, CheckName()));
    }

    void TearDown() override {
        const std::string known = watch_ ? watch_->End() : "";
        watch_.reset();
        results_[CheckName()] = HasFailure()     ? "FAILED"
                                : IsSkipped()    ? "skipped"
                                : !known.empty() ? known
                                                 : "passed";
    }

    // The running test's name in the lane's table.
    static std::string CheckName() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto name = CheckNames().find(test);
        return name == CheckNames().end() ? test : name->second;
    }

    static std::unique_ptr<ProgramRun> Start(std::vector<std::string> arguments,
                                             const std::string& errorFile) {
        errorFiles_.push_back(folder_ + "/" + errorFile);
        return std::make_unique<ProgramRun>(
            ProgramOptions{.arguments = std::move(arguments),
                           .environment = PageHookEnvironment(kStillWithBananaPolicy, log_->Path()),
                           .errorFile = errorFiles_.back()});
    }

    // The program's windows that show, bottom up.
    static std::vector<ShownWindow> OurWindows(int pid) {
        std::vector<ShownWindow> ours;
        for (const ShownWindow& window : ShownWindowsBottomUp()) {
            const std::vector<long> owner = PropertyNumbers(window.id, "_NET_WM_PID");
            if (owner.size() == 1 && owner[0] == pid) {
                ours.push_back(window);
            }
        }
        return ours;
    }
    static std::vector<ShownWindow> OurWindows() { return OurWindows(program_->Pid()); }
    // Waits until this window is none of the program's shown windows any more.
    static bool WaitUntilGone(unsigned long window) {
        return WaitUntil([&] { return StackingPlace(OurWindows(), window) < 0; }, kScreenPoll);
    }

    static std::optional<ShownWindow> Find(const std::vector<ShownWindow>& windows,
                                           const std::string& type, const std::string& title = {}) {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (Has(it->types, type) && (title.empty() || it->title == title)) {
                return *it;
            }
        }
        return std::nullopt;
    }
    static std::optional<ShownWindow> MainWindow(const std::vector<ShownWindow>& windows) {
        return Find(windows, "_NET_WM_WINDOW_TYPE_NORMAL", "Marrowbay");
    }

    // Where a window is in the order the manager stacks its clients (bottom first), or in the
    // order the server paints them when no manager runs; -1 when it is not there.
    static int StackingPlace(const std::vector<ShownWindow>& shown, unsigned long window) {
        if (managerRunning_) {
            const std::vector<long> stacking =
                PropertyNumbers(gdk_x11_get_default_root_xwindow(), "_NET_CLIENT_LIST_STACKING");
            const auto found =
                std::find(stacking.begin(), stacking.end(), static_cast<long>(window));
            return found == stacking.end() ? -1 : static_cast<int>(found - stacking.begin());
        }
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [&](const ShownWindow& s) { return s.id == window; });
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }

    // The page's newest report once one satisfies the condition.
    static std::optional<PageReport>
    WaitForReport(const std::function<bool(const PageReport&)>& condition) {
        std::optional<PageReport> found;
        WaitUntil(
            [&] {
                log_->Read();
                for (; reportsSeen_ < log_->Reports().size(); ++reportsSeen_) {
                    if (condition(log_->Reports()[reportsSeen_])) {
                        found = log_->Reports()[reportsSeen_++];
                        return true;
                    }
                }
                return false;
            },
            kScreenPoll);
        return found;
    }

    static bool Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> arguments = {"key", "--delay", "60"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        return Xdotool(arguments);
    }

    static std::optional<CaptionLook> LookAtCaption() {
        if (!SplashGone()) {
            ADD_FAILURE() << "the splash screen did not go";
            return std::nullopt;
        }
        const auto main = MainWindow(OurWindows());
        const auto client = main ? ClientBox(main->id) : std::nullopt;
        const auto outer = main ? OuterBox(main->id) : std::nullopt;
        GObjectPtr<GdkPixbuf> shot = WholeScreen();
        if (!client || !outer || !shot) {
            ADD_FAILURE() << "no main window, or no picture of the screen";
            return std::nullopt;
        }
        return CaptionLook{*client, *outer, std::move(shot)};
    }

    // The splash screen has gone by itself (it lasts a few seconds) and the main window shows.
    static bool SplashGone() {
        const auto hidden = [](const std::string& line) {
            return IsTraceLine(line, TraceKind::kSplashHidden);
        };
        return (std::ranges::any_of(program_->Lines(), hidden) ||
                program_->WaitForLine(hidden).has_value()) &&
               WaitUntil([] { return MainWindow(OurWindows()).has_value(); }, kScreenPoll);
    }

    static inline std::string folder_;
    static inline int manager_ = -1;
    static inline bool managerRunning_ = false;
    static inline std::unique_ptr<PageReportLog> log_;
    static inline std::size_t reportsSeen_ = 0;
    static inline std::unique_ptr<ProgramRun> program_;
    static inline std::vector<std::string> errorFiles_;
    static inline GObjectPtr<GdkPixbuf> splashPicture_;
    static inline std::map<std::string, std::string> results_;
    // The about box and the main window, frames included, as the about box showed.
    static inline std::optional<Box> aboutBox_;
    static inline std::optional<Box> mainBox_;
    std::optional<KnownFaultWatch> watch_;
};

TEST_F(X11Desktop, SplashAboveAndCentred) {
    // Seen: the main window shows, and the screen holds the whole picture in its middle, over its
    // view, in two looks in a row. The picture is drawn in the main window's own surface: no
    // other window of the program's shows, for the manager to place, frame or stack.
    const int width = gdk_pixbuf_get_width(splashPicture_.get());
    const int height = gdk_pixbuf_get_height(splashPicture_.get());
    // Judged once the main window has drawn itself: a window just mapped shows what was on the
    // screen before it until it draws.
    ASSERT_TRUE(program_->WaitForLine(TracePrefix(TraceKind::kShown)))
        << "the main window never drew itself";
    int looksInARow = 0;
    std::string seen = "no main window";
    GObjectPtr<GdkPixbuf> shot;
    const bool centred = WaitUntil(
        [&] {
            const auto ours = OurWindows();
            const auto main = MainWindow(ours);
            const auto client = main ? ClientBox(main->id) : std::nullopt;
            if (!client) {
                return false;
            }
            // In the middle of the main window, or at its top-left corner when it is smaller.
            const int x = std::max(client->x, (2 * client->x + client->width) / 2 - width / 2);
            const int y = std::max(client->y, (2 * client->y + client->height) / 2 - height / 2);
            shot = WholeScreen();
            const long differing = DifferingPixels(shot.get(), splashPicture_.get(), x, y);
            seen = "the main window at " + Describe(*client) + ", " + std::to_string(differing) +
                   " pixels of the picture not on the screen at " + std::to_string(x) + "," +
                   std::to_string(y) + ", " + std::to_string(ours.size()) +
                   " windows of the program shown";
            // The main window shows round the picture: a compositor may still hold it back.
            std::string mainSeen;
            const bool mainShown = OnScreen(shot.get(), main->id, &mainSeen);
            seen += "; the main window: " + mainSeen;
            const bool good = differing == 0 && mainShown && ours.size() == 1;
            looksInARow = good ? looksInARow + 1 : 0;
            return looksInARow == 2;
        },
        kScreenPoll);
    SaveShot(shot.get(), "splash");
    EXPECT_TRUE(centred) << "the splash picture was not seen in the middle of the main window; "
                            "last seen: "
                         << seen;
}

TEST_F(X11Desktop, MainWindowMaximized) {
    // With a manager: maximized, and its frame covers the work area; without: it covers the
    // screen.
    const Box area = WorkArea();
    std::string seen = "no main window";
    const bool maximized = WaitUntil(
        [&] {
            const auto main = MainWindow(OurWindows());
            if (!main) {
                return false;
            }
            const auto box = OuterBox(main->id);
            const auto state = AtomNames(main->id, "_NET_WM_STATE");
            const bool stateSaysSo = Has(state, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                                     Has(state, "_NET_WM_STATE_MAXIMIZED_HORZ");
            seen = std::string("the window with its frame takes ") + (box ? Describe(*box) : "?") +
                   " of the work area " + Describe(area) +
                   (stateSaysSo ? ", maximized" : ", not maximized");
            return box == area && (stateSaysSo || !managerRunning_ || ChosenDesktop().tiles);
        },
        kScreenPoll);
    SaveShot(WholeScreen().get(), "maximized");
    EXPECT_TRUE(maximized) << seen;
}

TEST_F(X11Desktop, CaptionWithoutDeadButtons) {
    const auto look = LookAtCaption();
    ASSERT_TRUE(look);
    SaveShot(look->shot.get(), "caption");
    EXPECT_EQ(ButtonsInCaption(*look), "");
}

// Rows above the menu bar beyond its own margin (a few pixels) are a title bar of the
// program's own; a frame whose top is this much deeper than its other sides holds the manager's.
constexpr int kOwnCaptionRows = 16;
constexpr int kManagerCaptionRows = 10;

TEST_F(X11Desktop, OneTitleBar) {
    const auto look = LookAtCaption();
    ASSERT_TRUE(look);
    const int top = look->client.y - look->outer.y;
    const int left = look->client.x - look->outer.x;
    const int bottom = look->outer.y + look->outer.height - (look->client.y + look->client.height);
    const bool managers = top - std::max(left, bottom) >= kManagerCaptionRows;
    const int above = RowsAboveMenuBar(*look);
    const bool own = above >= kOwnCaptionRows;
    EXPECT_EQ(int{managers} + int{own}, 1)
        << "the manager's frame is " << top << " px deep on top (" << left << " at the side, "
        << bottom << " below): " << (managers ? "a caption of its own" : "no caption")
        << "; the window's own top holds " << above
        << " rows above its menu bar: " << (own ? "a title bar of its own" : "no title bar");
    EXPECT_EQ(ButtonsInCaption(*look), "");
}

TEST_F(X11Desktop, KeyScores) {
    ASSERT_TRUE(SplashGone());
    ASSERT_TRUE(WaitForReport([](const PageReport& r) { return r.Field("page") == kFirstPageKey; }))
        << "Level I did not report";
    if (!managerRunning_) {
        // No manager gives the focus: the server's follows the pointer, as on a bare X server.
        const auto box = ClientBox(MainWindow(OurWindows())->id);
        ASSERT_TRUE(box);
        ASSERT_TRUE(Xdotool({"mousemove", std::to_string(box->x + box->width / 2),
                             std::to_string(box->y + box->height / 2)}));
    }
    ASSERT_TRUE(Keys({"d"}));
    const auto scored = WaitForReport([](const PageReport& r) {
        return r.event == "key" && r.Field("page") == kFirstPageKey && r.Number("score") > 0;
    });
    ASSERT_TRUE(scored) << "the d key scored nothing";
    SaveShot(WholeScreen().get(), "scored");
}

TEST_F(X11Desktop, CtrlNRestarts) {
    ASSERT_TRUE(SplashGone());
    ASSERT_TRUE(Keys({"ctrl+n"}));
    const auto navigate = program_->WaitForLine([](const std::string& line) {
        return line.starts_with(TracePrefix(TraceKind::kNavigate) + "res://") &&
               line.ends_with("/" + kFirstPageKey);
    });
    ASSERT_TRUE(navigate) << "Ctrl+N opened no Level I";
    const auto loaded = program_->WaitForLine([](const std::string& line) {
        return IsTraceLine(line, TraceKind::kLoaded) && line.ends_with("/" + kFirstPageKey);
    });
    EXPECT_TRUE(loaded) << "Level I did not load again";
    EXPECT_TRUE(WaitForReport([](const PageReport& r) {
        return r.event == "load" && r.Field("page") == kFirstPageKey && r.Number("score") == 0;
    })) << "the new Level I did not report";
}

TEST_F(X11Desktop, AlertIsModalWindow) {
    // The right button on the page shows who made the game in the page's alert.
    ASSERT_TRUE(SplashGone());
    const auto main = MainWindow(OurWindows());
    ASSERT_TRUE(main);
    const auto box = ClientBox(main->id);
    ASSERT_TRUE(box);
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(box->x + box->width / 2),
                         std::to_string(box->y + box->height / 2), "click", "3"}));
    std::string seen = "no window of its own";
    std::optional<ShownWindow> alert;
    GObjectPtr<GdkPixbuf> shot;
    const bool modal = WaitUntil(
        [&] {
            const auto ours = OurWindows();
            alert = Find(ours, "_NET_WM_WINDOW_TYPE_DIALOG");
            if (!alert) {
                return false;
            }
            const std::vector<long> owner = PropertyNumbers(alert->id, "WM_TRANSIENT_FOR");
            const auto state = AtomNames(alert->id, "_NET_WM_STATE");
            const int alertPlace = StackingPlace(ours, alert->id);
            const int mainPlace = StackingPlace(ours, main->id);
            seen = "a window \"" + alert->title + "\"" +
                   (owner.size() == 1 && static_cast<unsigned long>(owner[0]) == main->id
                        ? " owned by the main window"
                        : " not owned by the main window") +
                   (Has(state, "_NET_WM_STATE_MODAL") ? ", modal" : ", not modal") + ", stacked " +
                   std::to_string(alertPlace) + " against the main window's " +
                   std::to_string(mainPlace);
            if (!(owner.size() == 1 && static_cast<unsigned long>(owner[0]) == main->id &&
                  Has(state, "_NET_WM_STATE_MODAL") && alertPlace > mainPlace && mainPlace >= 0)) {
                return false;
            }
            return ShotShows(shot, alert->id, seen, ", ");
        },
        kScreenPoll);
    SaveShot(shot.get(), "alert");
    EXPECT_TRUE(modal) << "the alert is not a modal window of its own: " << seen;
    ASSERT_TRUE(alert);
    log_->Read();
    EXPECT_TRUE(Has(log_->Alerts(), kCredit)) << "the page did not give the credit";
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitUntilGone(alert->id)) << "Return did not close the alert";
}

TEST_F(X11Desktop, AboutBoxOpensAndCloses) {
    ASSERT_TRUE(SplashGone());
    const auto main = MainWindow(OurWindows());
    ASSERT_TRUE(main);
    if (managerRunning_) {
        // After a box closes the manager gives the focus back to the main window; keys typed
        // meanwhile would go to the window that is going.
        ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == main->id; }, kScreenPoll))
            << "the main window did not get the focus";
    }
    ASSERT_TRUE(Keys({"alt+h"}));
    ASSERT_TRUE(WaitUntil(
        [] {
            const auto ours = OurWindows();
            return Find(ours, "_NET_WM_WINDOW_TYPE_POPUP_MENU") ||
                   Find(ours, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
        },
        kScreenPoll))
        << "Alt+H opened no menu; the focus is on "
        << RunTool({"xdotool", "getwindowfocus", "getwindowname"}).value_or("no window");
    ASSERT_TRUE(Keys({"a"}));
    std::optional<ShownWindow> about;
    GObjectPtr<GdkPixbuf> shot;
    std::string seen = "no about box";
    const bool shown = WaitUntil(
        [&] {
            const auto ours = OurWindows();
            about = Find(ours, "_NET_WM_WINDOW_TYPE_DIALOG", "About Marrowbay");
            if (!about || StackingPlace(ours, about->id) <= StackingPlace(ours, main->id)) {
                return false;
            }
            shot = WholeScreen();
            aboutBox_ = OuterBox(about->id);
            mainBox_ = OuterBox(main->id);
            return OnScreen(shot.get(), about->id, &seen);
        },
        kScreenPoll);
    ASSERT_TRUE(shown) << "no about box was seen above the main window: " << seen;
    // A manager that puts the window rather than its frame where it is asked is shown the box
    // once, then the box moves by the difference: the place it is judged at is where it settles
    // (or the last one seen, when it never does).
    WaitUntil(
        [&] {
            aboutBox_ = OuterBox(about->id);
            mainBox_ = OuterBox(main->id);
            return aboutBox_ && mainBox_ && CentredOn(*aboutBox_, *mainBox_);
        },
        kScreenPoll);
    shot = WholeScreen();
    SaveShot(shot.get(), "about");
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitUntilGone(about->id)) << "Return did not close the about box";
}

TEST_F(X11Desktop, AboutBoxCentred) {
    // Frames included, the about box's middle is the main window's.
    ASSERT_TRUE(aboutBox_ && mainBox_) << "the about box was not seen";
    const auto [dx, dy] = OffMiddle(*aboutBox_, *mainBox_);
    EXPECT_TRUE(CentredOn(*aboutBox_, *mainBox_))
        << "the about box " << Describe(*aboutBox_) << " is off the middle of the main window "
        << Describe(*mainBox_) << " by " << dx / 2.0 << "," << dy / 2.0;
}

TEST_F(X11Desktop, CloseRequestCloses) {
    // The system's close request, as a task bar sends it: to the manager, which asks the window
    // in turn if the window lets it; with no manager, straight to the window, as a session
    // manager does. The program ends as after File > Exit.
    ASSERT_TRUE(SplashGone());
    const auto main = MainWindow(OurWindows());
    ASSERT_TRUE(main);
    if (managerRunning_) {
        ASSERT_TRUE(RunTool({"wmctrl", "-i", "-c", std::to_string(main->id)}));
    } else {
        ASSERT_TRUE(SendCloseRequest(main->id));
    }
    const auto status = program_->WaitForExit();
    ASSERT_TRUE(status) << "the program did not end on the close request";
    EXPECT_EQ(*status, 0);
}

TEST_F(X11Desktop, MissingFileBoxAboveSplash) {
    // A second start, with a file that is not there: its message comes before the main window is
    // shown, and so before the splash screen, which is drawn in the main window. Seen: the box
    // alone, with the keyboard (also where no manager gives it), answering Return.
    program_.reset();
    program_ = Start({folder_ + "/no such game.mby"}, "program-missing-file.err");
    ASSERT_TRUE(program_->Pid() > 0);
    // Away from where the box comes: keys must not depend on the pointer.
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "0", "0"}));
    std::string seen = "no message box";
    std::optional<ShownWindow> box;
    GObjectPtr<GdkPixbuf> shot;
    const bool alone = WaitUntil(
        [&] {
            const auto ours = OurWindows();
            box = Find(ours, "_NET_WM_WINDOW_TYPE_DIALOG");
            if (!box) {
                return false;
            }
            const bool keyboard = HasKeyboard(box->id);
            seen = std::to_string(ours.size()) + " windows of the program shown, the keyboard " +
                   (keyboard ? "on the box" : "elsewhere");
            if (ours.size() != 1 || !keyboard) {
                return false;
            }
            return ShotShows(shot, box->id, seen, ", the box: ");
        },
        kScreenPoll);
    SaveShot(shot.get(), "missing-file");
    EXPECT_TRUE(alone) << "the missing file's message was not seen alone with the keyboard: "
                       << seen;
    ASSERT_TRUE(box);
    ASSERT_TRUE(Keys({"Return"}));
    const auto status = program_->WaitForExit();
    ASSERT_TRUE(status.has_value()) << "Return did not answer the box";
    EXPECT_NE(*status, 0);
}

// The share of the pixels of the other program's window, where it overlaps the splash, that show
// it (white) and that show the splash picture instead.
struct Overlap {
    long pixels = 0;
    long other = 0;
    long splash = 0;
};

Overlap SplashOverOther(GdkPixbuf* screen, GdkPixbuf* splash, const Box& splashBox,
                        const Box& otherBox) {
    Overlap overlap;
    const int left = std::max(splashBox.x, otherBox.x);
    const int top = std::max(splashBox.y, otherBox.y);
    const int right = std::min(
        {splashBox.x + splashBox.width, otherBox.x + otherBox.width, gdk_pixbuf_get_width(screen)});
    const int bottom = std::min({splashBox.y + splashBox.height, otherBox.y + otherBox.height,
                                 gdk_pixbuf_get_height(screen)});
    static const guchar white[3] = {0xff, 0xff, 0xff};
    for (int y = std::max(top, 0); y < bottom; ++y) {
        for (int x = std::max(left, 0); x < right; ++x) {
            const guchar* seen = PixelAt(screen, x, y);
            ++overlap.pixels;
            overlap.other += SameColour(seen, white, 0) ? 1 : 0;
            overlap.splash +=
                SameColour(seen, PixelAt(splash, x - splashBox.x, y - splashBox.y), 0) ? 1 : 0;
        }
    }
    return overlap;
}

TEST_F(X11Desktop, SplashNotAboveOtherProgram) {
    // A new start: while its splash shows, the player switches to another program, whose window
    // comes over the game. From then on, where that window overlaps the splash, the screen must
    // show that window, not the splash. Judged from the first look that shows it on top (a
    // compositor may fade a window in) until the splash has gone.
    program_.reset();
    program_ = Start({}, "program-other-window.err");
    ASSERT_TRUE(program_->WaitForLine("shown ")) << "the main window never drew itself";
    const int width = gdk_pixbuf_get_width(splashPicture_.get());
    const int height = gdk_pixbuf_get_height(splashPicture_.get());
    // Where the splash shows whole: where its own window stands, if it has one, or in the
    // middle of the work area or of the main window.
    std::optional<Box> splashBox;
    WaitUntil(
        [&] {
            GObjectPtr<GdkPixbuf> shot = WholeScreen();
            std::vector<Box> places;
            if (const auto splash = Find(OurWindows(), "_NET_WM_WINDOW_TYPE_SPLASH")) {
                if (const auto box = ClientBox(splash->id)) {
                    places.push_back(Box{box->x, box->y, width, height});
                }
            }
            const Box area = WorkArea();
            places.push_back(Box{area.x + (area.width - width) / 2,
                                 area.y + (area.height - height) / 2, width, height});
            const auto main = MainWindow(OurWindows());
            for (const auto& box : {main ? ClientBox(main->id) : std::nullopt,
                                    main ? OuterBox(main->id) : std::nullopt}) {
                if (box) {
                    places.push_back(Box{box->x + (box->width - width) / 2,
                                         box->y + (box->height - height) / 2, width, height});
                }
            }
            for (const Box& place : places) {
                if (DifferingPixels(shot.get(), splashPicture_.get(), place.x, place.y) == 0) {
                    splashBox = place;
                }
            }
            return splashBox || program_->HasPrinted("splash hidden");
        },
        kScreenPoll);
    ASSERT_TRUE(splashBox) << "the splash picture never showed whole in the middle";
    OtherProgramWindow other("Another program");
    ASSERT_NE(other.Id(), 0UL);
    if (managerRunning_) {
        Xdotool({"windowactivate", std::to_string(other.Id())});
    }
    bool otherOnTop = false;
    std::string seen = "the other program's window never showed over the splash";
    GObjectPtr<GdkPixbuf> shot;
    bool covered = false;
    WaitUntil(
        [&] {
            if (program_->HasPrinted("splash hidden")) {
                return true;
            }
            GObjectPtr<GdkPixbuf> screen = WholeScreen();
            const auto otherBox = ClientBox(other.Id());
            if (!screen || !otherBox) {
                return false;
            }
            const Overlap overlap =
                SplashOverOther(screen.get(), splashPicture_.get(), *splashBox, *otherBox);
            const std::string now = std::to_string(overlap.pixels) +
                                    " pixels where the other window " + Describe(*otherBox) +
                                    " overlaps the splash " + Describe(*splashBox) + ": " +
                                    std::to_string(overlap.other) + " show it, " +
                                    std::to_string(overlap.splash) + " the splash";
            if (overlap.pixels > 0 && overlap.other * 10 >= overlap.pixels * 9) {
                if (!otherOnTop) {
                    seen = now;
                    shot = std::move(screen);
                }
                otherOnTop = true;
            } else if (otherOnTop && overlap.splash * 2 > overlap.pixels) {
                covered = true;
                seen = "after the other window showed on top, " + now;
                shot = std::move(screen);
                return true;
            } else if (!otherOnTop) {
                seen = now;
                shot = std::move(screen);
            }
            return false;
        },
        kScreenPoll);
    SaveShot(shot.get(), "splash-other-program");
    EXPECT_TRUE(otherOnTop && !covered) << "the splash showed above the other program: " << seen;
}

TEST_F(X11Desktop, NoToolkitCriticals) {
    program_.reset(); // its standard error is complete once it has ended
    std::vector<std::string> criticals;
    for (const std::string& file : errorFiles_) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (line.find("-CRITICAL **") != std::string::npos) {
                criticals.push_back(line);
            }
        }
    }
    std::ostringstream all;
    for (const std::string& line : criticals) {
        all << "\n  " << line;
    }
    EXPECT_TRUE(criticals.empty()) << "the program printed:" << all.str();
}

} // namespace
} // namespace marrowbay::testing
