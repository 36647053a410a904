/*
 * Drives a real GTK window for the tests: it starts the program, feeds it X11 key input, loads
 * pages, runs scripts in them and reads back what the window shows. Waiting goes through
 * PumpUntil, which runs the default GLib main context on the calling thread until a condition
 * holds or kPatience runs out. Asynchronous steps therefore set a flag from a callback and pump
 * until it is seen. Helpers report a timeout through their return value.
 */
#include "tests/window/support/app_session.h"

#include "framework/win_app.h"
#include "host/resource_address.h"

#include <gdk/gdkx.h>

namespace marrowbay::testing {

namespace {
using Clock = std::chrono::steady_clock;

// Whether the X server shows the window now: a window GTK has only asked to map cannot take the
// focus yet (xdotool fails with BadMatch).
bool IsViewableOnServer(unsigned long window) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    // The window may vanish before the query. Without the trap, GDK's default handling of the
    // resulting X error would end the test process.
    gdk_x11_display_error_trap_push(display);
    XWindowAttributes attributes{};
    const Status got =
        XGetWindowAttributes(gdk_x11_display_get_xdisplay(display), window, &attributes);
    const bool failed = gdk_x11_display_error_trap_pop(display) != 0;
    return got != 0 && !failed && attributes.map_state == IsViewable;
}
} // namespace

bool InitDisplay() {
    // Runs once per process; later calls get the first result, even if it was a failure.
    static const bool ready = [] {
        static char name[] = "marrowbay-window-test";
        static char* argv[] = {name, nullptr};
        return AfxWinInit(1, argv);
    }();
    return ready;
}

// Returns null if InitInstance fails, the main window is not a CMainFrame, or it is not viewable
// before the deadline.
CMainFrame* StartWithoutSplash(CMarrowbayApp& app) {
    std::string name = "marrowbay";
    std::string embedding = "-Embedding";
    char* argv[] = {name.data(), embedding.data(), nullptr};
    app.SetCommandLine(2, argv);
    if (!app.InitInstance()) {
        return nullptr;
    }
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd());
    // Viewable, not only asked to show: a window manager maps it in its own time.
    const bool shown = frame != nullptr && PumpUntil([frame] {
                           GdkWindow* window = gtk_widget_get_window(frame->GetSafeHwnd());
                           return window != nullptr && gdk_window_is_viewable(window);
                       });
    return shown ? frame : nullptr;
}

// The condition is tested before any iteration, so one that already holds returns true without
// dispatching events.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + kPatience;
    // Wakes the loop now and then, so that the condition is looked at again.
    const guint tick = g_timeout_add(
        20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool reached = done();
    while (!reached && Clock::now() < deadline) {
        // This call blocks until some source is ready. The 20 ms tick guarantees one, so an idle
        // program still reaches the deadline test.
        g_main_context_iteration(nullptr, TRUE);
        reached = done();
    }
    g_source_remove(tick);
    return reached;
}

void PumpPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Gives 0 when the toplevel has no GdkWindow yet or the display is not X11.
unsigned long XWindowOf(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    return window != nullptr && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}

bool TypeKeys(unsigned long window, const std::vector<std::string>& keys) {
    if (!PumpUntil([&] { return IsViewableOnServer(window); }) ||
        !Xdotool({"windowfocus", "--sync", WindowArgument(window)})) {
        return false;
    }
    // An empty key list just moves the focus to the window.
    if (keys.empty()) {
        return true;
    }
    std::vector<std::string> arguments{"key", "--clearmodifiers"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return Xdotool(arguments);
}

CHtmlView* HtmlViewOf(CFrameWnd& frame) {
    return dynamic_cast<CHtmlView*>(frame.GetActiveView());
}

std::string MessagePane(CFrameWnd& frame) {
    return frame.GetStatusBar() != nullptr ? frame.GetStatusBar()->GetPaneText(0) : std::string();
}

const char* FixtureBase() {
    // Static, so the returned pointer stays valid after the call.
    static const std::string base =
        FormResourceAddress(OwnProgramFilePath().value_or(""), "Fixture.html");
    return base.c_str();
}

bool ShowPage(WebKitWebView* view, const std::string& html, const std::string& baseUri) {
    bool finished = false;
    const gulong handler = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
            if (event == WEBKIT_LOAD_FINISHED) {
                *static_cast<bool*>(data) = true;
            }
        }),
        &finished);
    // The handler is connected first so that no load event is missed. WebKit also reports a failed
    // load as finished, so true means the load ended.
    webkit_web_view_load_html(view, html.c_str(), baseUri.c_str());
    const bool loaded = PumpUntil([&] { return finished; });
    g_signal_handler_disconnect(view, handler);
    return loaded;
}

std::optional<std::string> RunScript(WebKitWebView* view, const std::string& script) {
    struct Outcome {
        bool done = false;
        std::optional<std::string> text;
    } outcome;
    // The function wrapper means a script must use return to yield a value: "return 1 + 1;" gives
    // "2", while "1 + 1;" gives "undefined".
    const std::string wrapped = "(() => { " + script + " })()";
    webkit_web_view_evaluate_javascript(
        view, wrapped.c_str(), -1, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* out = static_cast<Outcome*>(data);
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                                         result, nullptr);
            // A script that throws has no value, so the text stays nullopt, but done is still set
            // to end the wait.
            if (value != nullptr) {
                char* text = jsc_value_to_string(value);
                out->text = text ? text : "";
                g_free(text);
                g_object_unref(value);
            }
            out->done = true;
        },
        &outcome);
    if (!PumpUntil([&] { return outcome.done; })) {
        return std::nullopt;
    }
    return outcome.text;
}

} // namespace marrowbay::testing

namespace marrowbay::testing {

void Settle() {
    // The sync makes the server process pending requests first, so the events they cause can be
    // handled by the pump.
    gdk_display_sync(gdk_display_get_default());
    PumpPending();
}

// Needs a realized toplevel. For example, an 80x24 widget at (10, 40) in a toplevel with origin
// (100, 200) has its centre at (50, 52) there, giving (150, 252) on screen.
std::pair<int, int> ScreenCenter(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, top, allocation.width / 2, allocation.height / 2, &x,
                                     &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return {originX + x, originY + y};
}

} // namespace marrowbay::testing
