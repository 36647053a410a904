// SPDX-License-Identifier: MIT

#include "tests/support/game_page.h"

#include "host/game_web_view.h"
#include "host/resource_address.h"
#include "tests/support/harness_script.h"
#include "tests/support/web_view.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sstream>

namespace marrowbay::testing {

namespace {

// A negative available size takes the full one: screen_width 1024 with avail_width -1 gives 1024,
// while an explicit 0 stays 0. The harness settings not named here keep their defaults.
HarnessConfig ConfigFor(const PageOptions& options) {
    HarnessConfig config;
    config.screen_width = options.screen_width;
    config.screen_height = options.screen_height;
    config.avail_width = options.avail_width < 0 ? options.screen_width : options.avail_width;
    config.avail_height = options.avail_height < 0 ? options.screen_height : options.avail_height;
    config.real_timer = options.real_timer;
    config.play_sounds = options.play_sounds;
    return config;
}

// A JavaScript string literal holding text.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Stops at the first character that is not a digit, so "150px" gives 150, "-20px" gives -20 and
// "12.5px" gives 12. Text without leading digits, the empty string included, gives 0. The number
// has to fit an int.
int LeadingNumber(std::string_view text) {
    int value = 0;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Empty fields between separators are kept, but getline yields nothing after a final separator:
// "a||b" gives three parts, "a|" gives one and "" gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// "url(\"res:///x/Fish1\")" or "url(Fish1)" -> "Fish1"; "" for no picture.
std::string BareName(std::string text) {
    // Drops the four characters of "url(" and the closing bracket: "url(Fish1)" has 10 characters,
    // so 5 are kept from position 4.
    if (text.rfind("url(", 0) == 0) {
        text = text.substr(4, text.size() - 5);
    }
    if (!text.empty() && (text.front() == '"' || text.front() == '\'')) {
        text = text.substr(1, text.size() - 2);
    }
    const auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The static's initializer runs on the first call only, so GTK is set up once however many pages a
// test program opens.
void EnsureGtk() {
    static const bool ready = [] {
        gtk_init(nullptr, nullptr);
        return true;
    }();
    (void)ready;
}

} // namespace

// Checked against the page's formulas, 0.30 gives round(30) + 1 = 31, 0.999 gives round(99.9) + 1
// = 101, and 10/60 gives the award picture round(10) = 10. A new Draw needs its value at the same
// position in the table.
double RandomValueFor(Draw draw) {
    // In the order of Draw; see there for the draw each value gives.
    static constexpr double kValues[] = {0.10,  0.30,        0.50,        0.70,        0.90,
                                         0.999, 10.0 / 60.0, 30.0 / 60.0, 50.0 / 60.0, 0.0};
    // A value cast from outside the enumeration, a negative one too, becomes an index past the
    // table and yields the "no step" number.
    const auto index = static_cast<std::size_t>(draw);
    return index < std::size(kValues) ? kValues[index] : 0.10;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ") " << box.width << " x " << box.height;
}

std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << look.box << " showing " << look.picture;
}

GamePage::GamePage(Level level, PageOptions options) : options_(options) {
    EnsureGtk();
    view_ = CreateGameWebView();
    AddDocumentStartScript(view_, HarnessScript(ConfigFor(options_)).c_str());
    // The handlers get this object's bare address, so it must stay where it is while the view
    // lives; the deleted copy operations ensure that.
    g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);

    window_ = ShowInWindow(view_, options_.screen_width, options_.screen_height);
    // Press hands its events to the toplevel window, and GTK passes them on to the widget with the
    // focus, which has to be the view.
    gtk_widget_grab_focus(GTK_WIDGET(view_));

    const auto program = ProgramFilePath();
    if (!program) {
        ADD_FAILURE() << "cannot tell this program's own file";
        return;
    }
    Load(FormResourceAddress(*program, level == Level::One ? 130u : 136u));
}

// The draws are checked first because that runs script in the page, which needs the view alive.
// The closing spin lets the destruction work through the main loop while the members that the
// signal handlers write to still exist.
GamePage::~GamePage() {
    CheckDraws();
    if (window_) {
        gtk_widget_destroy(window_);
    }
    Spin(10);
}

void GamePage::Load(const std::string& address) {
    webkit_web_view_load_uri(view_, address.c_str());
    EXPECT_TRUE(WaitForLoad()) << "the page " << address << " did not load";
}

// The engine's end of loading comes first; only then is the harness asked, whose flag is set by a
// timer after the page's load handlers. The qualified name is needed because this method hides the
// free function.
bool GamePage::WaitForLoad() {
    return testing::WaitForLoad(view_) == LoadEnd::Finished && WaitUntil("window.__harness.loaded");
}

// The count lives in the document, so this judges the page shown at the end. With the real timer,
// ticks draw on their own and the count says nothing about the test.
void GamePage::CheckDraws() {
    if (!options_.real_timer) {
        const int unscripted = UnscriptedDraws();
        EXPECT_EQ(unscripted, 0) << "the page drew " << unscripted
                                 << " random numbers that the test did not script";
    }
}

// No answer and a script error both fail the test and return "", which EvalInt then reads as 0 and
// EvalBool as false. The test itself goes on.
std::string GamePage::Eval(std::string_view script) {
    const std::string source(script);
    const ScriptOutcome outcome = RunInPage(view_, source, ScriptKind::Expression);
    if (!outcome.answered) {
        ADD_FAILURE() << "the page did not answer: " << source;
        return "";
    }
    if (!outcome.text) {
        ADD_FAILURE() << "script failed: " << outcome.error << "\n  in: " << source;
    }
    return outcome.text.value_or("");
}

int GamePage::EvalInt(std::string_view script) {
    return LeadingNumber(Eval(script));
}

// The brackets make the negations cover the whole condition: without them "keys >= 3" would
// compare !!keys, at most 1, with 3. The script must be an expression, not a statement.
bool GamePage::EvalBool(std::string_view script) {
    return Eval(std::string("!!(") + std::string(script) + ")") == "true";
}

void GamePage::Script(std::initializer_list<Draw> draws) {
    std::vector<double> values;
    for (Draw draw : draws) {
        values.push_back(RandomValueFor(draw));
    }
    ScriptValues(values);
}

void GamePage::ScriptValues(const std::vector<double>& values) {
    std::ostringstream list;
    // Seventeen significant digits bring a double back exactly, so 10.0 / 60.0 reaches the page as
    // the same number.
    list.precision(17);
    for (std::size_t i = 0; i < values.size(); ++i) {
        list << (i ? "," : "") << values[i];
    }
    // Appends behind what is still queued, and the harness takes from the front, so values are
    // used in the order given. An empty list adds nothing.
    Run("Array.prototype.push.apply(window.__harness.draws, [" + list.str() + "])");
}

int GamePage::DrawsLeft() {
    return EvalInt("window.__harness.draws.length");
}

int GamePage::UnscriptedDraws() {
    return EvalInt("window.__harness.unscripted");
}

// Builds one value per mover in kMovers order, because the page draws by position and not by name:
// {"Layer4", Left} becomes 0.10, 0.10, 0.50 and then 0.10 for the rest. A leftover draw would
// shift every mover's value by one, hence the check at the start.
void GamePage::TickWith(const std::map<std::string, Draw>& draws) {
    EXPECT_EQ(DrawsLeft(), 0) << "draws scripted before this tick would be used by it";
    std::vector<double> values;
    for (const auto& id : kMovers) {
        const auto found = draws.find(id);
        values.push_back(RandomValueFor(found == draws.end() ? Draw::None : found->second));
    }
    // The loop above looks up known movers only, so a misspelt id would otherwise pass unnoticed
    // as "no step".
    for (const auto& [id, draw] : draws) {
        EXPECT_NE(std::find(kMovers.begin(), kMovers.end(), id), kMovers.end())
            << id << " is not a mover";
    }
    ScriptValues(values);
    // Compared as a difference, since draws before this tick may have been counted already. Too
    // few draws leave values in the queue; too many empty it and raise this count.
    const int unscripted = UnscriptedDraws();
    Tick();
    EXPECT_EQ(DrawsLeft(), 0) << "the tick drew fewer numbers than it has movers";
    EXPECT_EQ(UnscriptedDraws(), unscripted) << "the tick drew more numbers than it has movers";
}

// Calls the page's function directly, past the harness's interval wrapper, so the harness neither
// counts it as a tick nor assigns its draws to movers.
void GamePage::Tick() {
    Run("randmove()");
}

void GamePage::Press(char key) {
    const int committed = loads_finished_;
    const int before = EvalInt("window.__harness.keys");
    GdkWindow* target = gtk_widget_get_window(window_);
    GdkDisplay* display = gdk_window_get_display(target);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    const guint keyval = gdk_unicode_to_keyval(static_cast<guchar>(key));
    GdkKeymapKey* found = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &found, &count);
    const std::unique_ptr<GdkKeymapKey, GFreeDeleter> entries(found);
    if (!entries || count == 0) {
        ADD_FAILURE() << "no key on the keyboard types '" << key << "'";
        return;
    }
    const bool shifted = entries.get()[0].level == 1 || (key >= 'A' && key <= 'Z');
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        const std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> owned(gdk_event_new(type),
                                                                         &gdk_event_free);
        GdkEvent* event = owned.get();
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = FALSE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = shifted ? GDK_SHIFT_MASK : 0;
        event->key.keyval = keyval;
        event->key.hardware_keycode = static_cast<guint16>(entries.get()[0].keycode);
        event->key.group = static_cast<guint8>(entries.get()[0].group);
        gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
    }
    const std::string condition = "window.__harness.keys >= " + std::to_string(before + 1);
    const bool seen =
        testing::WaitUntil([&] { return loads_finished_ != committed || EvalBool(condition); },
                           {.onMainLoop = true, .interval = 5ms});
    if (!seen) {
        ADD_FAILURE() << "the page did not see the key '" << key << "'";
    }
}

void GamePage::Press(std::string_view keys) {
    for (char key : keys) {
        Press(key);
    }
}

unsigned long GamePage::WindowXid() const {
    return XWindowOf(window_);
}

// Each character becomes an argument of its own, which xdotool reads as a key name; letters and
// digits name themselves. With 2 keys counted before, "abc" waits for a count of 5, so the keys
// must not lead to another page, where counting starts again.
void GamePage::PressWithXdotool(std::string_view keys) {
    const int before = EvalInt("window.__harness.keys");
    std::vector<std::string> argv = {
        "xdotool", "windowfocus", "--sync", std::to_string(WindowXid()), "key", "--delay", "20"};
    for (char key : keys) {
        argv.emplace_back(1, key);
    }
    std::string problem;
    ASSERT_TRUE(RunTool(argv, &problem)) << "xdotool: " << problem;
    EXPECT_TRUE(WaitUntil("window.__harness.keys >= " +
                          std::to_string(before + static_cast<int>(keys.size()))))
        << "the page did not see every key of '" << keys << "'";
}

void GamePage::ClickWithXdotool(int button, int x, int y) {
    const std::size_t alerts = alerts_.size();
    const int menus = context_menus_;
    std::string problem;
    // No --sync: it waits forever when the pointer already stands at the spot.
    ASSERT_TRUE(RunTool({"xdotool", "mousemove", "--window", std::to_string(WindowXid()),
                         std::to_string(x), std::to_string(y), "click", std::to_string(button)},
                        &problem))
        << "xdotool: " << problem;
    // Let the press and release travel through the engine and back before the test looks.
    const gint64 deadline = g_get_monotonic_time() + G_USEC_PER_SEC;
    // An alert or a context menu ends the wait early. A click that causes neither uses up the
    // second and is no failure, so callers check the effect themselves.
    while (alerts_.size() == alerts && context_menus_ == menus &&
           g_get_monotonic_time() < deadline) {
        Spin(10);
    }
    Spin(200);
}

// For an element at left 100 and 51 wide the script gives x = round(125.5) = 126. The point is
// relative to the viewport and is used as a window position. When the expression finds no element
// the script throws, Eval returns "" and no click is made.
void GamePage::ClickElementWithXdotool(int button, std::string_view element) {
    const auto parts = Split(Eval("(function (r) { return Math.round(r.left + r.width / 2) + '|' +"
                                  " Math.round(r.top + r.height / 2); })((" +
                                  std::string(element) + ").getBoundingClientRect())"),
                             '|');
    ASSERT_EQ(parts.size(), 2u) << "no element " << element;
    ClickWithXdotool(button, LeadingNumber(parts[0]), LeadingNumber(parts[1]));
}

// Reads the inline style, not the computed layout: "150px|308px|50px|40px" becomes {150, 308, 50,
// 40}. An unknown id makes the script throw, so no parts come back and the box is all zeros.
Box GamePage::BoxOf(std::string_view id) {
    const auto parts =
        Split(Eval("(function (s) { return [s.left, s.top, s.width, s.height].join('|'); })"
                   "(document.getElementById(" +
                   Quoted(id) + ").style)"),
              '|');
    if (parts.size() != 4) {
        ADD_FAILURE() << "no sprite " << id;
        return {};
    }
    return {LeadingNumber(parts[0]), LeadingNumber(parts[1]), LeadingNumber(parts[2]),
            LeadingNumber(parts[3])};
}

std::string GamePage::Picture(std::string_view id) {
    return BareName(Eval("document.getElementById(" + Quoted(id) + ").style.backgroundImage"));
}

// Looks at the inline visibility alone; an unset one counts as visible.
bool GamePage::Visible(std::string_view id) {
    return Eval("document.getElementById(" + Quoted(id) + ").style.visibility") != "hidden";
}

void GamePage::Place(std::string_view id, int left, int top) {
    Run("(function (s) { s.left = '" + std::to_string(left) + "px'; s.top = '" +
        std::to_string(top) + "px'; })(document.getElementById(" + Quoted(id) + ").style)");
}

std::string GamePage::Field(std::string_view name) {
    return Eval("document.forms.form1.elements[" + Quoted(name) + "].value");
}

int GamePage::Number(std::string_view name) {
    return LeadingNumber(Field(name));
}

// Setting a value from script fires no input or change event, so the page's handlers for those do
// not run.
void GamePage::SetField(std::string_view name, std::string_view text) {
    Run("document.forms.form1.elements[" + Quoted(name) + "].value = " + Quoted(text));
}

// Records are joined by the control characters 1e and 1f because a detail may hold commas, spaces
// or a handler's source text. An empty detail survives as the middle field, so a focus record
// still splits into three.
std::vector<PageEvent> GamePage::Events() {
    const std::string text =
        Eval("window.__harness.log.map(function (e) {"
             " return e.kind + '\\x1f' + e.detail + '\\x1f' + e.at; }).join('\\x1e')");
    std::vector<PageEvent> events;
    for (const auto& record : Split(text, '\x1e')) {
        const auto fields = Split(record, '\x1f');
        if (fields.size() == 3) {
            events.push_back({fields[0], fields[1], std::strtod(fields[2].c_str(), nullptr)});
        }
    }
    return events;
}

std::vector<SoundChange> GamePage::Sounds() {
    std::vector<SoundChange> sounds;
    for (const auto& event : Events()) {
        if (event.kind == "src") {
            sounds.push_back({BareName(event.detail), event.at_ms});
        }
    }
    return sounds;
}

std::vector<std::string> GamePage::Effects() {
    std::vector<std::string> names;
    for (const auto& sound : Sounds()) {
        if (sound.name != "S1.wav") {
            names.push_back(sound.name);
        }
    }
    return names;
}

// The same clock as the at_ms values of Events, so they can be compared; it starts again with each
// document.
double GamePage::Now() {
    return std::strtod(Eval("performance.now()").c_str(), nullptr);
}

bool GamePage::WaitUntil(std::string_view condition) {
    if (testing::WaitUntil([&] { return EvalBool(condition); }, kOnMainLoop)) {
        return true;
    }
    ADD_FAILURE() << "waited in vain for: " << condition;
    return false;
}

// Gives "" when the view has no address or shows one that does not split as a resource address.
// Letters are raised in the ASCII range only.
std::string GamePage::CurrentKey() {
    const char* uri = webkit_web_view_get_uri(view_);
    const auto parts = SplitResourceAddress(uri ? uri : "");
    if (!parts) {
        return "";
    }
    std::string key = parts->key;
    for (char& c : key) {
        c = static_cast<char>(g_ascii_toupper(c));
    }
    return key;
}

bool GamePage::WaitForPage(std::string_view key) {
    if (testing::WaitUntil(
            [&] {
                return CurrentKey() == key && !webkit_web_view_is_loading(view_) &&
                       Eval("typeof window.__harness == 'object' && window.__harness.loaded") ==
                           "true";
            },
            kOnMainLoop)) {
        return true;
    }
    ADD_FAILURE() << "the view did not show " << key << " (it shows " << CurrentKey() << ")";
    return false;
}

void GamePage::Spin(int milliseconds) {
    PumpFor(std::chrono::milliseconds(milliseconds));
}

bool GamePage::Screenshot(const std::string& path) {
    std::string problem;
    if (!RunTool({"import", "-window", "root", path}, &problem)) {
        ADD_FAILURE() << "screenshot " << path << ": " << problem;
        return false;
    }
    return true;
}

// Each dialog is noted twice: in alerts_, which TakeAlerts may empty, and in history_, which keeps
// its place among the page loads.
gboolean GamePage::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto* page = static_cast<GamePage*>(self);
    const char* message = webkit_script_dialog_get_message(dialog);
    page->alerts_.emplace_back(message ? message : "");
    page->history_.push_back("alert " + page->alerts_.back());
    return TRUE; // handled: the alert is dismissed at once
}

gboolean GamePage::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                 WebKitHitTestResult*, gpointer self) {
    ++static_cast<GamePage*>(self)->context_menus_;
    return TRUE; // counted, never shown
}

// At commit the view's address is already that of the new page, so the key can be recorded there.
// The count of finished loads is what lets Press notice a page change.
void GamePage::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* page = static_cast<GamePage*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) {
        page->history_.push_back("load " + page->CurrentKey());
        (void)view;
    } else if (event == WEBKIT_LOAD_FINISHED) {
        ++page->loads_finished_;
    }
}

} // namespace marrowbay::testing
