// SPDX-License-Identifier: MIT
// The real program seen from outside, with a window manager: its window, its first address, its
// keys, and the ways it ends. The program reports its navigations and message-pane texts through
// its trace switch (framework/trace.h).

#include "framework/build_config.h"
#include "tests/support/launcher.h"
#include "tests/support/process.h"
#include "tests/support/program_facts.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <set>
#include <signal.h>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

// Motif window manager hints (_MOTIF_WM_HINTS: flags, functions, decorations, ...).
constexpr long kFunctionsAll = 1 << 0;
constexpr long kFunctionMinimize = 1 << 3;
constexpr long kFunctionClose = 1 << 5;
constexpr long kDecorationsAll = 1 << 0;
constexpr long kDecorationTitle = 1 << 3;
constexpr long kDecorationMenu = 1 << 4;
constexpr long kDecorationMinimize = 1 << 5;
constexpr long kDecorationMaximize = 1 << 6;

struct Address {
    std::string scheme;
    std::string file; // the path before the last "/", decoded
    std::string key;
    bool hasFragmentOrQuery = true;
};

// Reads an address the way a URL parser does: '#' starts a fragment, '?' a query.
std::optional<Address> ParseAddress(const std::string& text) {
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (uri == nullptr) {
        return std::nullopt;
    }
    Address address;
    address.scheme = g_uri_get_scheme(uri);
    address.hasFragmentOrQuery = g_uri_get_fragment(uri) != nullptr || g_uri_get_query(uri);
    char* path = g_uri_unescape_string(g_uri_get_path(uri), nullptr);
    const std::string decoded = path ? path : "";
    g_free(path);
    g_uri_unref(uri);
    const auto slash = decoded.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    address.file = decoded.substr(0, slash);
    address.key = decoded.substr(slash + 1);
    return address;
}

// What the ends of the caption (the window's top rows, the caption's height at either end) show:
// "plain" when each row is one colour there, otherwise where something is drawn.
std::string CaptionEnds(unsigned long window) {
    constexpr int kCaptionRows = 20;
    constexpr int kEndWidth = 120;
    const ScreenImage screen = CaptureScreen();
    const ScreenArea area = WindowArea(window);
    if (screen.pixels.empty() || area.width <= 2 * kEndWidth || !screen.Contains(area.x, area.y) ||
        !screen.Contains(area.x + area.width - 1, area.y + kCaptionRows)) {
        return "no window";
    }
    std::string drawn;
    for (const int from : {area.x, area.x + area.width - kEndWidth}) {
        bool plain = true;
        // The first rows and columns may be the window's edge, a line of another colour.
        for (int y = area.y + 2; y < area.y + kCaptionRows && plain; ++y) {
            for (int x = from + 2; x < from + kEndWidth - 2 && plain; ++x) {
                plain = screen.At(x, y) == screen.At(from + 2, y);
            }
        }
        if (!plain) {
            drawn += drawn.empty() ? "" : " and ";
            drawn += from == area.x ? "something at the left end" : "something at the right end";
        }
    }
    return drawn.empty() ? "plain" : drawn;
}

// The first row of the window, counted from its top, that holds the menu bar's text ("File" at
// its left end, below a caption whose left end is plain); -1 when none is found.
int MenuTextRow(unsigned long window) {
    constexpr int kSearchedRows = 120;
    constexpr int kSearchedColumns = 40;
    const ScreenImage screen = CaptureScreen();
    const ScreenArea area = WindowArea(window);
    for (int row = 2; row < kSearchedRows; ++row) {
        for (int x = area.x + 2; x < area.x + kSearchedColumns; ++x) {
            if (!screen.Contains(x, area.y + row)) {
                return -1;
            }
            const unsigned pixel = screen.At(x, area.y + row);
            const unsigned lightness =
                ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
            if (lightness < 3 * 0x80) {
                return row;
            }
        }
    }
    return -1;
}

// Waits until the window covers the whole screen; false when it never does.
bool WaitUntilItCovers(unsigned long window, const ScreenArea& screen) {
    return WaitUntil([&] {
        const ScreenArea area = WindowArea(window);
        return area.x == 0 && area.y == 0 && area.width == screen.width &&
               area.height == screen.height;
    });
}

// A copy of the program, named marrowbay, in this folder (made when missing).
fs::path ProgramCopyIn(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path copy = folder / "marrowbay";
    fs::copy_file(std::getenv("MARROWBAY_PROGRAM"), copy, fs::copy_options::overwrite_existing);
    return copy;
}

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(manager_.Running()); }

    // Starts the program and waits for its window and the first page.
    unsigned long Start(ProgramRun& run) {
        first_ = run.WaitForLine(TracePrefix(TraceKind::kNavigate)).value_or("");
        EXPECT_FALSE(first_.empty());
        const unsigned long window = FindWindowNamed("Marrowbay");
        EXPECT_NE(window, 0u);
        // "loaded <time> <address>"
        const std::string loaded = run.WaitForLine(TracePrefix(TraceKind::kLoaded)).value_or("");
        EXPECT_EQ(loaded.substr(loaded.find(' ') + 1), first_);
        return window;
    }
    // The same, and gives the window the focus; 0 when either failed.
    unsigned long StartFocused(ProgramRun& run) {
        const unsigned long window = Start(run);
        const bool focused =
            window != 0 && Xdotool({"windowfocus", "--sync", WindowArgument(window)});
        EXPECT_TRUE(focused) << "cannot focus the program's window";
        return focused ? window : 0;
    }

    WindowManager manager_;
    std::string first_;
};

TEST_F(MainWindow, ComesUpMaximizedWithoutCaptionButtonsAndOpensPage130) {
    ProgramRun run;
    const unsigned long window = Start(run);
    ASSERT_NE(window, 0u);

    EXPECT_TRUE(WaitUntil([&] {
        const auto state = AtomNames(window, "_NET_WM_STATE");
        return std::ranges::count(state, "_NET_WM_STATE_MAXIMIZED_VERT") == 1 &&
               std::ranges::count(state, "_NET_WM_STATE_MAXIMIZED_HORZ") == 1;
    }));
    const auto hints = PropertyNumbers(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u);
    // No minimizing; closing is the system's to ask for (Alt+F4, the task bar), with no box.
    EXPECT_EQ(hints[1] & (kFunctionsAll | kFunctionClose | kFunctionMinimize), kFunctionClose);
    // No decorations of the window manager's at all: the program draws the caption itself, since
    // window managers draw buttons the hints ask them to leave out (Openbox its icon, minimize,
    // maximize and close, whatever the hints say).
    EXPECT_EQ(hints[2] & (kDecorationsAll | kDecorationTitle | kDecorationMenu |
                          kDecorationMinimize | kDecorationMaximize),
              0);
    EXPECT_TRUE(
        WaitUntil([&] { return PropertyNumbers(window, "_NET_FRAME_EXTENTS").size() == 4; }));
    EXPECT_EQ(PropertyNumbers(window, "_NET_FRAME_EXTENTS"), (std::vector<long>{0, 0, 0, 0}));
    // Moving, sizing, maximizing and closing stay the window manager's to grant.
    const auto actions = AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action :
         {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_CLOSE",
          "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_EQ(std::ranges::count(actions, action), 1) << action;
    }

    // What the player sees: the maximized window covers the screen, and its top rows are a
    // caption with the title in the middle and nothing at either end, no icon and no button.
    const ScreenArea screen = CaptureScreen().area;
    ASSERT_GT(screen.width, 0);
    EXPECT_TRUE(WaitUntilItCovers(window, screen));
    EXPECT_EQ(CaptionEnds(window), "plain");
    // The caption is no taller than a window manager's (about 30 rows, not the toolkit's 46 of a
    // tool bar), so that the board's lowest row is not under the status bar: the menu's text,
    // some 8 rows below the menu bar's top, starts within the first 40 rows.
    const int menuText = MenuTextRow(window);
    EXPECT_GT(menuText, 10);
    EXPECT_LE(menuText, 40);
    const auto address = ParseAddress(first_);
    ASSERT_TRUE(address.has_value()) << first_;
    EXPECT_EQ(address->scheme, "res");
    EXPECT_EQ(address->file, fs::canonical(run.Path()).string());
    EXPECT_EQ(address->key, kFirstPageKey);
    EXPECT_FALSE(address->hasFragmentOrQuery);

    // The level page has a title of its own, and it has loaded: the caption stays.
    EXPECT_EQ(WindowTitle(window), "Marrowbay");
}

// Nothing of the program draws through GL: neither the GL driver GDK would load to probe visuals
// nor the EGL driver the engine would load making its web context costs the program start-up time
// and memory. The web process, which draws the page, still finds its own: the page loads.
TEST_F(MainWindow, LoadsNoGLDriverIntoItsOwnProcess) {
    ProgramRun run;
    ASSERT_NE(Start(run), 0u);
    std::ifstream maps("/proc/" + std::to_string(run.Pid()) + "/maps");
    std::set<std::string> drivers;
    for (std::string line; std::getline(maps, line);) {
        for (const char* library : {"libGLX_", "libEGL_mesa", "libLLVM", "libgallium", "_dri.so"}) {
            if (line.find(library) != std::string::npos) {
                drivers.insert(line.substr(line.rfind(' ') + 1));
            }
        }
    }
    EXPECT_EQ(drivers, std::set<std::string>{});
}

TEST(MainWindowAlone, WithoutAWindowManagerItCoversTheScreen) {
    ProgramRun run;
    ASSERT_TRUE(run.WaitForLine(TracePrefix(TraceKind::kNavigate)));
    const unsigned long window = FindWindowNamed("Marrowbay");
    ASSERT_NE(window, 0u);
    const ScreenArea screen = CaptureScreen().area;
    ASSERT_GT(screen.width, 0);
    EXPECT_TRUE(WaitUntilItCovers(window, screen))
        << "at " << WindowArea(window).x << "," << WindowArea(window).y << ", "
        << WindowArea(window).width << "x" << WindowArea(window).height;
    // Its caption shows there too, drawn by the program.
    EXPECT_EQ(CaptionEnds(window), "plain");
}

// A window manager that frames the window with a title bar of its own, whatever the hints ask
// (fvwm3 with its default configuration): the program then draws no caption of its own, and the
// menu bar is the first thing inside the manager's frame.
TEST(MainWindowFramedByItsManager, ShowsOneTitleBarTheManagers) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    const fs::path settings = fs::path(tmp) / "fvwm3";
    fs::create_directories(settings);
    WindowManager manager({"fvwm3"}, {{"FVWM_USERDIR", settings.string()}});
    ASSERT_TRUE(manager.Running());
    ProgramRun run;
    ASSERT_TRUE(run.WaitForLine(TracePrefix(TraceKind::kLoaded)));
    const unsigned long window = FindWindowNamed("Marrowbay");
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(WaitUntil([&] {
        const auto extents = PropertyNumbers(window, "_NET_FRAME_EXTENTS");
        return extents.size() == 4 && extents[2] > 0;
    })) << "fvwm3 put no title bar of its own around the window";
    // The menu's text some 8 rows below the window's top, not below a caption of the program's.
    int menuText = -1;
    EXPECT_TRUE(WaitUntil([&] {
        menuText = MenuTextRow(window);
        return menuText > 0 && menuText <= 14;
    })) << "the menu's text starts at row "
        << menuText << " of the window";
}

TEST_F(MainWindow, CtrlNOpensTheFirstPageAgainAndCtrlShiftNDoesNot) {
    ProgramRun run;
    const unsigned long window = StartFocused(run);
    ASSERT_NE(window, 0u);

    ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
    EXPECT_EQ(run.WaitForLine(TracePrefix(TraceKind::kNavigate)), first_);

    // Opening the menu afterwards marks the point by which both keys have been handled.
    const std::size_t before = run.Lines().size();
    ASSERT_TRUE(Xdotool({"key", "ctrl+shift+n", "ctrl+n", "F10", "Down"}));
    ASSERT_TRUE(run.WaitForLine(TracePrefix(TraceKind::kStatus) + "Create a new document"));
    const auto navigations = std::count_if(
        run.Lines().begin() + static_cast<std::ptrdiff_t>(before), run.Lines().end(),
        [](const std::string& line) { return IsTraceLine(line, TraceKind::kNavigate); });
    EXPECT_EQ(navigations, 1);
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(run.WaitForLine(TracePrefix(TraceKind::kStatus) + "Ready"));
    EXPECT_EQ(WindowTitle(window), "Marrowbay");
}

TEST_F(MainWindow, FileExitEndsTheProgramWithoutAQuestion) {
    ProgramRun run;
    const unsigned long window = StartFocused(run);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Xdotool({"key", "alt+f", "x"}));
    EXPECT_EQ(run.WaitForExit(), 0);
}

// Every close request the system makes ends the program as File > Exit does: the settings
// written, exit code 0. The window manager's own (Alt+F4, wmctrl) are refused by managers that
// read the window's hints as not closable.
TEST_F(MainWindow, EveryCloseRequestFromTheSystemEndsTheProgramAsFileExitDoes) {
    const struct {
        const char* name;
        bool aboutBoxOpen;
        std::function<bool(const ProgramRun&, unsigned long window)> close;
    } cases[] = {
        {"File > Exit", false,
         [](const ProgramRun&, unsigned long) {
             return Xdotool({"key", "alt+f", "x"});
         }},
        {"WM_DELETE_WINDOW", false,
         [](const ProgramRun&, unsigned long window) { return SendCloseRequest(window); }},
        {"wmctrl -c", false,
         [](const ProgramRun&, unsigned long window) {
             return RunTool({"wmctrl", "-i", "-c", std::to_string(window)}).has_value();
         }},
        {"Alt+F4", false,
         [](const ProgramRun&, unsigned long) {
             return Xdotool({"key", "alt+F4"});
         }},
        {"SIGTERM", false,
         [](const ProgramRun& run, unsigned long) { return kill(run.Pid(), SIGTERM) == 0; }},
        {"SIGHUP", false,
         [](const ProgramRun& run, unsigned long) { return kill(run.Pid(), SIGHUP) == 0; }},
        {"SIGINT", false,
         [](const ProgramRun& run, unsigned long) { return kill(run.Pid(), SIGINT) == 0; }},
        {"SIGTERM over the about box", true,
         [](const ProgramRun& run, unsigned long) { return kill(run.Pid(), SIGTERM) == 0; }},
    };
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path config = fs::path(tmp) / ("close-request-" + std::to_string(++number));
        fs::remove_all(config);
        fs::create_directories(config);
        ProgramRun run({.environment = {{"XDG_CONFIG_HOME", config.string()}}});
        const unsigned long window = StartFocused(run);
        ASSERT_NE(window, 0u);
        if (c.aboutBoxOpen) {
            ASSERT_TRUE(Xdotool({"key", "alt+h", "a"}));
            ASSERT_NE(FindWindowNamed("About Marrowbay"), 0u);
        }
        ASSERT_TRUE(c.close(run, window));
        EXPECT_EQ(run.WaitForExit(), 0);
        EXPECT_TRUE(
            fs::exists(config / "Local AppWizard-Generated Applications" / "Marrowbay.ini"));
    }
}

// The about box is centred on the main window as the player sees it, its caption bar and border
// included (the window manager's frame extents), not its inside alone.
TEST_F(MainWindow, AboutBoxIsCentredFrameIncluded) {
    ProgramRun run;
    const unsigned long window = StartFocused(run);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Xdotool({"key", "alt+h", "a"}));
    const unsigned long box = FindWindowNamed("About Marrowbay");
    ASSERT_NE(box, 0u);
    const auto frameOf = [](unsigned long id) {
        const ScreenArea inside = WindowArea(id);
        const auto extents = PropertyNumbers(id, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
        if (extents.size() != 4) {
            return ScreenArea{};
        }
        return ScreenArea{inside.x - static_cast<int>(extents[0]),
                          inside.y - static_cast<int>(extents[2]),
                          inside.width + static_cast<int>(extents[0] + extents[1]),
                          inside.height + static_cast<int>(extents[2] + extents[3])};
    };
    // Twice the centres, to stay in whole pixels; a pixel off either way is still centred.
    const auto offCentre = [&] {
        const ScreenArea main = frameOf(window);
        const ScreenArea about = frameOf(box);
        return std::pair{(2 * about.x + about.width) - (2 * main.x + main.width),
                         (2 * about.y + about.height) - (2 * main.y + main.height)};
    };
    EXPECT_TRUE(WaitUntil([&] {
        const auto [dx, dy] = offCentre();
        return frameOf(box).height > WindowArea(box).height && std::abs(dx) <= 2 &&
               std::abs(dy) <= 2;
    })) << "the about box's frame is off the main window's centre by "
        << offCentre().first / 2.0 << ", " << offCentre().second / 2.0;
    ASSERT_TRUE(Xdotool({"key", "Return"}));
}

TEST_F(MainWindow, ProgramInAFolderWithSpaceHashAndPercentStillFindsItsPage) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    const fs::path copy = ProgramCopyIn(fs::path(tmp) / "odd folder #1 100%");
    ProgramRun run({.path = copy.string()});
    const unsigned long window = Start(run);
    ASSERT_NE(window, 0u);
    const auto address = ParseAddress(first_);
    ASSERT_TRUE(address.has_value()) << first_;
    EXPECT_EQ(address->file, fs::canonical(copy).string()) << first_;
    EXPECT_EQ(address->key, kFirstPageKey);
    EXPECT_FALSE(address->hasFragmentOrQuery) << first_;
    // The engine asked for it as it is and the page was served: nothing failed on the way.
    EXPECT_EQ(std::ranges::count_if(run.Lines(),
                                    [](const std::string& line) {
                                        return IsTraceLine(line, TraceKind::kLoadFailed);
                                    }),
              0);
}

TEST_F(MainWindow, ProgramFileReplacedOrDeletedWhileRunningStillStartsNewGames) {
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    // Replaced as an upgrade replaces it (a new file renamed over it), or deleted: either way the
    // system names the running program "<path> (deleted)" from then on.
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        const fs::path folder = fs::path(tmp) / (replaced ? "replaced" : "deleted");
        const fs::path copy = ProgramCopyIn(folder);
        ProgramRun run({.path = copy.string()});
        const unsigned long window = Start(run);
        ASSERT_NE(window, 0u);
        if (replaced) {
            const fs::path next = folder / "marrowbay.new";
            fs::copy_file(std::getenv("MARROWBAY_PROGRAM"), next);
            fs::rename(next, copy);
        } else {
            fs::remove(copy);
        }

        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(window), "key", "ctrl+n"}));
        EXPECT_EQ(run.WaitForLine(TracePrefix(TraceKind::kNavigate)), first_);
        const std::string loaded = run.WaitForLine(TracePrefix(TraceKind::kLoaded)).value_or("");
        EXPECT_EQ(loaded.substr(loaded.find(' ') + 1), first_);
        EXPECT_EQ(std::ranges::count_if(run.Lines(),
                                        [](const std::string& line) {
                                            return IsTraceLine(line, TraceKind::kLoadFailed);
                                        }),
                  0);
    }
}

// The window names the installed desktop file both ways X11 has, so that a dock or GNOME Shell on
// X11 shows that file's name and icon for it: its class is the file's StartupWMClass, and its
// application id, as a GtkApplication's windows carry it, the file's own name (on Wayland the
// application id does alone, which tests/wayland checks).
TEST_F(MainWindow, ItsClassAndApplicationIdNameTheDesktopFile) {
    const std::string desktopFile =
        Environment("MARROWBAY_SOURCE_DIR") + "/data/" + std::string(kApplicationId) + ".desktop";
    std::ifstream in(desktopFile);
    ASSERT_TRUE(in) << desktopFile;
    std::string windowClass;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("StartupWMClass=")) {
            windowClass = line.substr(line.find('=') + 1);
        }
    }
    ASSERT_FALSE(windowClass.empty()) << "no StartupWMClass in " << desktopFile;

    ProgramRun run;
    const unsigned long window = Start(run);
    ASSERT_NE(window, 0u);
    const struct {
        const char* property;
        std::string value; // as xprop ends its line
    } names[] = {
        // WM_CLASS(STRING) = "instance", "class"
        {"WM_CLASS", ", \"" + windowClass + "\"\n"},
        // _GTK_APPLICATION_ID(UTF8_STRING) = "id"
        {"_GTK_APPLICATION_ID", " = \"" + std::string(kApplicationId) + "\"\n"},
    };
    for (const auto& name : names) {
        const auto line = RunTool({"xprop", "-id", std::to_string(window), name.property});
        ASSERT_TRUE(line) << name.property;
        EXPECT_TRUE(line->ends_with(name.value)) << *line;
    }
}

} // namespace
} // namespace marrowbay::testing
