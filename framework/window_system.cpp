#include "framework/window_system.h"

#include <string_view>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace marrowbay {

bool IsX11Display(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
    return display != nullptr && GDK_IS_X11_DISPLAY(display);
#else
    return false;
#endif
}

bool WindowManagerRuns(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
    if (IsX11Display(display)) {
        return std::string_view(gdk_x11_screen_get_window_manager_name(
                   gdk_display_get_default_screen(display))) != "unknown";
    }
#endif
    return display != nullptr;
}

namespace {

// Without a window manager: the shown window takes its monitor's whole area, caption included.
gboolean CoverMonitor(GtkWidget* widget, GdkEvent*, gpointer) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(CoverMonitor), nullptr);
    GdkWindow* window = gtk_widget_get_window(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, window);
    if (monitor == nullptr) {
        return FALSE;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_window_move_resize(window, area.x, area.y, area.width, area.height);
    return FALSE;
}

gboolean TakeFocus(GtkWidget* widget, GdkEvent* event, gpointer) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(TakeFocus), nullptr);
    gdk_window_focus(gtk_widget_get_window(widget), gdk_event_get_time(event));
    return FALSE;
}

} // namespace

void FocusWhenMapped(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (IsX11Display(display) && !WindowManagerRuns(display)) {
        g_signal_connect_after(window, "map-event", G_CALLBACK(TakeFocus), nullptr);
    }
}

void MaximizeWindow(GtkWindow* window) {
    gtk_window_maximize(window);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (!IsX11Display(display) || WindowManagerRuns(display)) {
        return;
    }
    // Nothing else would maximize it. GTK takes it as maximized already (it draws no resize
    // border); its size is set once it is shown, when no size of GTK's own replaces it any more.
    if (gtk_widget_get_mapped(GTK_WIDGET(window))) {
        CoverMonitor(GTK_WIDGET(window), nullptr, nullptr);
    } else if (g_signal_handler_find(window, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                     reinterpret_cast<gpointer>(CoverMonitor), nullptr) == 0) {
        g_signal_connect_after(window, "map-event", G_CALLBACK(CoverMonitor), nullptr);
    }
}

void SetWindowManagerHints(GdkWindow* window, const WindowManagerHints& hints) {
    if (window == nullptr || !IsX11Display(gdk_window_get_display(window))) {
        return;
    }
    unsigned decorations = GDK_DECOR_BORDER;
    unsigned functions = GDK_FUNC_MOVE;
    if (hints.resizable) {
        decorations |= GDK_DECOR_RESIZEH;
        functions |= GDK_FUNC_RESIZE;
    }
    if (hints.caption) {
        decorations |= GDK_DECOR_TITLE;
    }
    if (hints.closeBox) {
        decorations |= GDK_DECOR_MENU;
    }
    if (hints.closable || hints.closeBox) {
        functions |= GDK_FUNC_CLOSE;
    }
    if (hints.minimizable) {
        decorations |= GDK_DECOR_MINIMIZE;
        functions |= GDK_FUNC_MINIMIZE;
    }
    if (hints.maximizeBox) {
        decorations |= GDK_DECOR_MAXIMIZE;
    }
    if (hints.maximizable) {
        functions |= GDK_FUNC_MAXIMIZE;
    }
    if (!hints.frame) {
        decorations = 0;
    }
    gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
    gdk_window_set_functions(window, static_cast<GdkWMFunction>(functions));
}

void DrawNoCompositorDecorations(GdkWindow* window) {
#ifdef GDK_WINDOWING_WAYLAND
    if (window != nullptr && GDK_IS_WAYLAND_WINDOW(window)) {
        gdk_wayland_window_announce_csd(window);
    }
#else
    (void)window;
#endif
}

} // namespace marrowbay
