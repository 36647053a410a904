// SPDX-License-Identifier: MIT

#pragma once

// A level page loaded through the real res handler in a WebKitWebView inside a shown GTK window,
// with its randomness, screen size and timer under the test's control.
//
// Random draws: the page's Math.random returns the values the test scripts, in order. A draw past
// the end of the script returns the fallback (0.1, a draw of "no step") and is counted; with the
// page's timer stopped (the default) such a draw fails the test when the page is closed, so a test
// always knows every draw it caused. With the real timer, unscripted draws are expected.
//
// Sounds: every assignment of the sound element's source is recorded with the page's clock; by
// default it goes no further (PageOptions::play_sounds).
//
// Timer: by default the page's setInterval is recorded but not started, and the test runs ticks
// itself with Tick(); PageOptions::real_timer keeps the page's own 200 ms timer. One-shot timers
// (the sound schedule) always run for real.
//
//   GamePage page(Level::One);
//   page.Place("Layer2", 150, 308);
//   page.TickWith({{"Layer2", Draw::Left}});
//   EXPECT_EQ(page.BoxOf("Layer2").left, 100);

#include "framework/gobject_ptr.h"

#include <gtk/gtk.h>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <webkit2/webkit2.h>

namespace marrowbay::testing {

enum class Level { One, Two };

// The movers in the order in which each tick draws for them.
inline const std::vector<std::string> kMovers = {"Layer2",  "Layer3",  "Layer4",     "Layer5",
                                                 "Layer6",  "Layer7",  "Layer8",     "Layer9",
                                                 "Layer10", "Layer11", "Layerdino1", "Layerdino2"};

// Values of Math.random that give a known draw. A step draw is round(u * 100) + 1; an award
// picture draw is round(u * 60).
enum class Draw {
    None,    // r = 11, no step
    Right,   // r = 31
    Left,    // r = 51
    Down,    // r = 71
    Up,      // r = 91
    Repeat,  // r = 101, the previous choice again
    Hamburg, // award picture r = 10
    Banana,  // award picture r = 30
    Berry,   // award picture r = 50
    Keep,    // award picture r = 0, the choice stays
};
double RandomValueFor(Draw draw);

// A table case with a name prints as that name in test output, not as raw bytes.
template <typename Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct PageOptions {
    int screen_width = 1024;
    int screen_height = 768;
    // The available screen size; -1 means the full size.
    int avail_width = -1;
    int avail_height = -1;
    bool real_timer = false;
    // Whether the sound element really plays what it is given. Off by default: the engine's
    // player (GStreamer) can deadlock the web process when a source is replaced while the
    // previous one is still being opened, which the game does often; the tests read what the
    // page assigns and when, which does not need the player.
    bool play_sounds = false;
};

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);

// Where a sprite stands and the picture it shows (the bare name, e.g. "Fish1").
struct Look {
    Box box;
    std::string picture;
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Look& look);

// One assignment of the sound element's source, with the page's clock in milliseconds.
struct SoundChange {
    std::string name; // the bare name the address ends in, e.g. "Eat2.wav"
    double at_ms = 0;
};

// Something the page did, in order; kind and detail: move "0,0", resize "1024,768", src "S1.wav",
// timeout "playit() 700", focus "", buffering "true", interval "randmove() 200", alert its text.
struct PageEvent {
    std::string kind;
    std::string detail;
    double at_ms = 0;
};

class GamePage {
  public:
    explicit GamePage(Level level, PageOptions options = {});
    ~GamePage();
    GamePage(const GamePage&) = delete;
    GamePage& operator=(const GamePage&) = delete;

    // Script in the page. Eval returns the result as text (a number as "42", true as "true");
    // a script error fails the test and returns "".
    std::string Eval(std::string_view script);
    int EvalInt(std::string_view script);
    bool EvalBool(std::string_view script);
    void Run(std::string_view script) { Eval(script); }

    // Random draws, appended to what is still scripted.
    void Script(std::initializer_list<Draw> draws);
    void ScriptValues(const std::vector<double>& values);
    int DrawsLeft();
    int UnscriptedDraws();

    // One tick of the page (randmove()), with the draws of its movers: the named ones as given,
    // every other mover drawing "no step". Fails the test when the tick drew other than that.
    void TickWith(const std::map<std::string, Draw>& draws = {});
    // One tick with whatever the test scripted before.
    void Tick();

    // A key press as a real GDK key event through the window: keydown, keypress with the
    // character code, keyup. Waits until the page has handled it.
    void Press(char key);
    void Press(std::string_view keys);
    // The same through the X server: xdotool focuses the window and types the keys.
    void PressWithXdotool(std::string_view keys);
    // A real click of a mouse button (1 left, 3 right) at a point of the window, through xdotool.
    void ClickWithXdotool(int button, int x, int y);
    // The same at the middle of a page element, given as a script expression.
    void ClickElementWithXdotool(int button, std::string_view element);

    // Sprites, as the page stores them.
    Box BoxOf(std::string_view id);
    std::string Picture(std::string_view id); // the bare name, e.g. "Fish1"
    Look LookOf(std::string_view id) { return {BoxOf(id), Picture(id)}; }
    bool Visible(std::string_view id);
    void Place(std::string_view id, int left, int top);
    // Places the sprite and presses "x", which moves nothing: the page then looks at what the dog
    // meets there.
    void MeetAt(std::string_view id, int left, int top) {
        Place(id, left, top);
        Press('x');
    }

    // Form fields: the text, and its leading digits.
    std::string Field(std::string_view name);
    int Number(std::string_view name);
    void SetField(std::string_view name, std::string_view text);

    // Alerts in the order shown; Alerts() keeps them, TakeAlerts() clears the record.
    std::vector<std::string> Alerts() const { return alerts_; }
    std::vector<std::string> TakeAlerts() { return std::exchange(alerts_, {}); }
    // Alerts ("alert <text>") and the pages shown ("load <KEY>"), in order, across pages.
    std::vector<std::string> History() const { return history_; }
    int ContextMenus() const { return context_menus_; }

    // What the current page logged since it loaded.
    std::vector<PageEvent> Events();
    std::vector<SoundChange> Sounds();
    // The names of the sound effects among them, leaving out the music's returns.
    std::vector<std::string> Effects();
    double Now(); // the page's clock, milliseconds

    // Waits (running the main loop) until the script condition holds; fails the test after a
    // generous time. Only a guard against hanging, never a measure of speed.
    bool WaitUntil(std::string_view condition);
    // Waits until the view shows the stored page with this key (e.g. "LEVEL2.HTML") and its load
    // handler has run.
    bool WaitForPage(std::string_view key);
    std::string CurrentKey(); // upper case, the key of the address shown
    // Runs the main loop for a while, so that what is due happens.
    void Spin(int milliseconds);

    // Saves the whole X screen as PNG through ImageMagick's import; false when that fails.
    bool Screenshot(const std::string& path);

    WebKitWebView* view() const { return view_; }
    GtkWidget* window() const { return window_; }
    unsigned long WindowXid() const;

  private:
    void Load(const std::string& address);
    bool WaitForLoad();
    void CheckDraws();
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);

    PageOptions options_;
    GtkWidget* window_ = nullptr; // owned by GTK's list of toplevels until destroyed
    WebKitWebView* view_ = nullptr;
    std::vector<std::string> alerts_;
    std::vector<std::string> history_;
    int context_menus_ = 0;
    int loads_finished_ = 0;
};

} // namespace marrowbay::testing
