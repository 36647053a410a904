// SPDX-License-Identifier: MIT

#pragma once

// The program's application object run inside the test process, so that a test can drive it with
// real input (xdotool) and look at its widgets and its page directly.

#include "framework/frame_wnd.h"
#include "framework/html_view.h"
#include "framework/status_bar.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "tests/support/launcher.h"
#include "tests/support/web_view.h"
#include "tests/support/x_window.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay::testing {

// Opens the display and installs the program's event handler (once per process).
bool InitDisplay();

// Starts the application in this process with "-Embedding" (no splash screen, which would use up
// the first key or click) and waits until its main window is on the screen; that window, or
// nullptr.
CMainFrame* StartWithoutSplash(CMarrowbayApp& app);

// Focuses the window (through the X server) and types the keys, in order, with xdotool; no keys
// only focuses it.
bool TypeKeysX11(unsigned long window, const std::vector<std::string>& keys);

// The frame's pieces.
CHtmlView* HtmlViewOf(CFrameWnd& frame);
std::string MessagePane(CFrameWnd& frame);

// From now on, every game page in this process stands still: its timer is only noted, so no
// creature moves and no life is lost while a slow test looks elsewhere. The pages are those the
// program loads itself, a new game or an opened file; keys still reach them.
void HoldGamePagesStill();

// Shows this HTML in the web view and waits until it has loaded.
bool ShowPage(WebKitWebView* view, const std::string& html, const std::string& baseUri);
// The script's result as text (a string as it is, an array as its items joined by commas);
// nullopt on a script error. The script is the body of a function.
std::optional<std::string> RunScript(WebKitWebView* view, const std::string& script);

} // namespace marrowbay::testing

namespace marrowbay::testing {

// Makes sure every event the X server has sent us so far (the input xdotool gave it, say) has
// been handled before the test looks.
void Settle();

// The middle of a widget on the screen, for xdotool mousemove.
std::pair<int, int> ScreenCenter(GtkWidget* widget);

// The middle of a box on the middle of another, within a pixel (halves). A box is moved until its
// frame is centred: where it is clicked once it is, is where the player sees it.
bool CentredOn(const GdkRectangle& box, const GdkRectangle& on);

// "WIDTHxHEIGHT+X+Y", for failure messages.
std::string Describe(const GdkRectangle& box);

// The dialog window on the screen, if any (the last one when several show).
GtkWindow* ShownDialog();
// The window that has the input focus, as the X server says.
unsigned long FocusedWindow();
// What a dialog shows, in order: its labels' texts, its buttons' labels and its icons' names.
struct DialogContents {
    std::vector<std::string> labels;
    std::vector<std::string> buttons;
    std::vector<std::string> icons;
};
DialogContents ContentsOf(GtkWidget* widget);

// A quiet page for tests that need the view but not the game.
inline constexpr char kBlankPage[] = "<html><body></body></html>";
// The address the test pages are shown under: one of this program's own res addresses, since the
// view opens no other (no entry is stored under it; the pages need none).
const char* FixtureBase();
inline const char* const kFixtureBase = FixtureBase();

} // namespace marrowbay::testing

namespace marrowbay::testing {

// The base of a suite that drives one application object, started once for the whole suite
// without the splash screen: its main frame, that frame's X window and its web view.
class AppFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static WebKitWebView* WebView() { return HtmlViewOf(*frame_)->GetWebView(); }
    // Moves the pointer (through the X server) to the middle of the widget.
    static bool MouseTo(GtkWidget* widget);
    // For a suite under a window manager, which stacks and frames the windows as a desktop does:
    // starts it and opens the display (a fatal failure when either does not come). The suite
    // ends it in its own TearDownTestSuite, after the application object.
    static void StartWindowManager();

    static inline std::unique_ptr<CMarrowbayApp> app_;
    static inline std::unique_ptr<WindowManager> windowManager_;
    static inline CMainFrame* frame_ = nullptr;
    static inline unsigned long window_ = 0;
};

} // namespace marrowbay::testing
