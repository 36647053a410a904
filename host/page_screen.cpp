// SPDX-License-Identifier: MIT

#include "host/page_screen.h"

#include "framework/trace.h"
#include "framework/window_system.h"

#include <string>

namespace marrowbay {

namespace {

// Accessors on the prototype, as the engine's own are: configurable, so that a later run of the
// same script replaces them.
std::string ScreenScript(int width, int height, int availWidth, int availHeight) {
    return "(function () {\n"
           "    var size = {width: " +
           std::to_string(width) + ", height: " + std::to_string(height) +
           ", availWidth: " + std::to_string(availWidth) +
           ", availHeight: " + std::to_string(availHeight) +
           "};\n"
           "    Object.keys(size).forEach(function (name) {\n"
           "        Object.defineProperty(Screen.prototype, name, {\n"
           "            configurable: true,\n"
           "            get: function () { return size[name]; }\n"
           "        });\n"
           "    });\n"
           "})();\n";
}

} // namespace

PageScreen::PageScreen(WebKitWebView* view) : view_(retain(view)) {
    Update();
}

void PageScreen::Follow(GtkWidget* window) {
    if (window_ || window == nullptr) {
        return;
    }
    window_ = retain(window);
    screen_ = retain(gtk_widget_get_screen(window));
    // On X11 a move, a resize and the window's first placement all come as configure events.
    signals_.push_back(Connect<&PageScreen::OnConfigure>(window, "configure-event", this));
    signals_.push_back(
        Connect<&PageScreen::OnMonitorsChanged>(screen_.get(), "monitors-changed", this));
    if (gtk_widget_get_realized(window)) {
        OnRealize(window);
    } else {
        signals_.push_back(ConnectAfter<&PageScreen::OnRealize>(window, "realize", this));
    }
    Update();
}

void PageScreen::OnRealize(GtkWidget* window) {
    // A Wayland compositor says which output a surface is on only once it shows there, after the
    // configure of its new size; GDK then draws no new frame of its own accord. The page's next
    // frame comes within a tick, and asking costs nothing there (on X11 it would cost a round
    // trip each frame, and the configure events tell already).
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
    if (clock_ || clock == nullptr || IsX11Display(gtk_widget_get_display(window))) {
        return;
    }
    clock_ = retain(clock);
    signals_.push_back(Connect<&PageScreen::OnAfterPaint>(clock, "after-paint", this));
}

void PageScreen::OnAfterPaint(GdkFrameClock*) {
    Update();
}

gboolean PageScreen::OnConfigure(GtkWidget*, GdkEvent*) {
    Update();
    return FALSE;
}

void PageScreen::OnMonitorsChanged(GdkScreen*) {
    Update();
}

void PageScreen::Update() {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(view_.get()));
    GdkWindow* window = window_ ? gtk_widget_get_window(window_.get()) : nullptr;
    GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                            : gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return; // no monitor at all: the engine's own figures stay
    }
    GdkRectangle whole{};
    GdkRectangle work{};
    gdk_monitor_get_geometry(monitor, &whole);
    gdk_monitor_get_workarea(monitor, &work);
    const Figures figures{whole.width, whole.height, work.width, work.height};
    if (figures == shown_) {
        return;
    }
    shown_ = figures;
    TraceLine(TraceKind::kScreen,
              std::to_string(figures.width) + "x" + std::to_string(figures.height) + " " +
                  std::to_string(figures.availWidth) + "x" + std::to_string(figures.availHeight));
    const std::string source =
        ScreenScript(figures.width, figures.height, figures.availWidth, figures.availHeight);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_.get());
    if (script_) {
        webkit_user_content_manager_remove_script(content, script_.get());
    }
    script_.reset(webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                         nullptr));
    webkit_user_content_manager_add_script(content, script_.get());
    // The page shown reads the screen again on its next step.
    if (webkit_web_view_get_uri(view_.get()) == nullptr) {
        return;
    }
    webkit_web_view_evaluate_javascript(view_.get(), source.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

} // namespace marrowbay
