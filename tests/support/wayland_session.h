// SPDX-License-Identifier: MIT

#pragma once

// The real program as a native Wayland client on the headless sway of tests/sway-session.sh,
// driven as a player would: keys typed on the session's keyboard into the focused window, windows
// and their titles read from the compositor (swaymsg -t get_tree), screenshots with grim. The page
// hook (tests/pages/hook) reports the page's state after every key press and tick.

#include "framework/gobject_ptr.h"
#include "tests/support/launcher.h"
#include "tests/support/policies.h"

#include <functional>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

// A window as the compositor lists it.
struct SwayWindow {
    std::string title;
    std::string appId;
    std::string shell;  // "xdg_shell" for a native Wayland client
    std::string border; // "csd" when the client draws its own caption, else sway's own
    bool focused = false;
    bool floating = false;
    // The window's box with the compositor's border, and above it the compositor's title bar.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int titleHeight = 0;
    // Where the window's own surface shows on the output, inside the compositor's border.
    int contentX = 0;
    int contentY = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};

// Every window on the compositor's outputs, in its tree's order: tiled ones first, then the
// floating ones from the bottom up.
std::vector<SwayWindow> SwayWindows();
// The first window with this title that satisfies the condition, waited for; nullopt when none
// came.
std::optional<SwayWindow> WaitForWindow(
    const std::string& title, const std::function<bool(const SwayWindow&)>& condition =
                                  [](const SwayWindow&) { return true; });
// Waits until no window has this title.
bool WaitUntilGone(const std::string& title);

// Types on the session's keyboard (tests/wayland/keyboard), keys by their keysym names in order:
// "d" presses and releases d, "+Control_L n -Control_L" is Ctrl+N, "F10 Right" two keys. True
// once the compositor has taken them.
bool TypeKeysWayland(const std::string& keys);

// The whole output as the compositor shows it now (grim); null when no screenshot could be taken.
GObjectPtr<GdkPixbuf> ScreenPicture();

// How many pixels of the whole output, as the compositor shows it now (grim), are those of the
// picture placed with its top-left corner at x, y; only those inside the area when one is given
// (x, y, width, height). None when no screenshot could be taken.
struct OutputArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
long ScreenPixelsOfPicture(GdkPixbuf* picture, int x, int y,
                           const std::optional<OutputArea>& within = std::nullopt);

// Takes a screenshot into MARROWBAY_SCREENSHOT_DIR/<name>.png when that folder is set.
void Screenshot(const std::string& name);

struct WaylandProgramOptions {
    // The program's command-line arguments.
    std::vector<std::string> arguments = {};
    // A JavaScript function (mover) -> u for the pages' Math.random (policies.h).
    std::string policy = kStillPolicy;
};

class WaylandProgram {
  public:
    explicit WaylandProgram(WaylandProgramOptions options = {});
    ~WaylandProgram();
    WaylandProgram(const WaylandProgram&) = delete;
    WaylandProgram& operator=(const WaylandProgram&) = delete;

    bool Started() const { return program_ && program_->Pid() > 0; }
    int Pid() const { return program_ ? program_->Pid() : -1; }

    // The next trace line starting with prefix (without it); lines before it are skipped.
    std::optional<std::string> WaitForTrace(const std::string& prefix);
    // Whether a trace line starting with prefix has come since the last one waited for, without
    // waiting.
    bool HasTraced(const std::string& prefix);
    // The next page report (after those already looked at) that satisfies the condition.
    std::optional<PageReport> WaitForPage(const std::function<bool(const PageReport&)>& condition);
    const PageReport& Latest() const { return latest_; }

    // Its exit status once it has ended by itself; nullopt when it does not end.
    std::optional<int> WaitForExit();
    // What it wrote to standard error so far.
    std::string Errors() const;

  private:
    std::string folder_;
    std::unique_ptr<PageReportLog> log_;
    std::unique_ptr<ProgramRun> program_;
    std::size_t reportsSeen_ = 0;
    PageReport latest_;
};

// Whether a line of standard error is a warning or critical of GTK, GDK or GLib, in the program
// or its web processes.
bool IsToolkitComplaint(const std::string& line);

// Lines of standard error that GTK, GDK or GLib wrote as warnings or criticals, and those that
// say a window cannot be placed.
std::vector<std::string> ToolkitWarnings(const std::string& errors);

} // namespace marrowbay::testing
