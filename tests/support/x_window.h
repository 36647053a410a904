// SPDX-License-Identifier: MIT

#pragma once

// Windows on the test's X display seen and handled from outside, as a user and the window system
// would: found by title, their X properties, the system's close request, another program's window.
// X11's own headers stay inside x_window.cpp (they define None, Status...).

#include <optional>
#include <string>
#include <vector>

using GtkWidget = struct _GtkWidget;

namespace marrowbay::testing {

// Waits until a window manager has claimed the screen (_NET_SUPPORTING_WM_CHECK on the root
// window); false when none did.
bool WaitForWindowManager();

// The visible top-level window with exactly this title; 0 when none shows up.
unsigned long FindWindowNamed(const std::string& title);
std::string WindowTitle(unsigned long window);
// The titles (_NET_WM_NAME and WM_NAME) of every window on the screen, the window manager's
// frames and hidden windows included.
std::vector<std::string> AllWindowTitles();
// Names of the atoms in an ATOM[] property, and the numbers of a CARDINAL[]-like property.
std::vector<std::string> AtomNames(unsigned long window, const std::string& property);
std::vector<long> PropertyNumbers(unsigned long window, const std::string& property);
// A window that shows on the screen and says what kind it is (_NET_WM_WINDOW_TYPE).
struct ShownWindow {
    unsigned long id = 0;
    std::string title;
    std::vector<std::string> types;
};
// Such windows as the X server paints them, from the bottom up: where two overlap, the later one
// is seen. Override-redirect windows, which no window manager stacks, are among them.
std::vector<ShownWindow> ShownWindowsBottomUp();
// The window manager's stacking of the windows it manages, from the bottom up
// (_NET_CLIENT_LIST_STACKING); empty without a window manager.
std::vector<unsigned long> ManagedWindowsBottomUp();
// Where a window is on the screen, and its size (without any frame of the window manager's).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};
// What the screen shows, as the X server composes it from every window on it (the root window's
// image): the whole screen, or the part of it in the area. 0xRRGGBB per pixel, row by row, in
// screen coordinates; empty when it cannot be read.
struct ScreenImage {
    ScreenArea area;
    std::vector<unsigned> pixels;
    bool Contains(int x, int y) const {
        return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
    }
    unsigned At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y - area.y) * area.width + (x - area.x)];
    }
};
ScreenImage CaptureScreen(const std::optional<ScreenArea>& part = std::nullopt);
ScreenArea WindowArea(unsigned long window);
// Another program's ordinary top-level window, with this title, mapped while it exists.
class OtherProgramWindow {
  public:
    explicit OtherProgramWindow(const std::string& title);
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    ~OtherProgramWindow();
    unsigned long Id() const { return window_; }

  private:
    void* display_ = nullptr; // an X connection of its own: another program's
    unsigned long window_ = 0;
};

// What a session manager or taskbar sends to close a window: WM_DELETE_WINDOW.
bool SendCloseRequest(unsigned long window);
// A window as xdotool takes it.
std::string WindowArgument(unsigned long window);

// The X window of a realized widget's top level; 0 when it has none.
unsigned long XWindowOf(GtkWidget* widget);

} // namespace marrowbay::testing
