// SPDX-License-Identifier: MIT

#include "framework/window_system.h"

#include <array>
#include <cstring>
#include <optional>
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

// The window manager's frame around a mapped X window, from the extents the manager gives
// (_NET_FRAME_EXTENTS): nothing until it has said.
// left, right, top, bottom, as the manager gives them (_NET_FRAME_EXTENTS); nothing until it has.
std::optional<std::array<long, 4>> FrameExtents(GdkWindow* window) {
    if (window == nullptr || !IsX11Display(gdk_window_get_display(window))) {
        return std::nullopt;
    }
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool read = gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                       gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE,
                                       &type, &format, &length, &data) &&
                      format == 32 && length == static_cast<gint>(4 * sizeof(long));
    std::array<long, 4> extents{}; // left, right, top, bottom: 32-bit items come as longs
    if (read) {
        std::memcpy(extents.data(), data, sizeof extents);
    }
    g_free(data);
    if (!read) {
        return std::nullopt;
    }
    return extents;
}

std::optional<GdkRectangle> ManagerFrame(GdkWindow* window) {
    const auto found = FrameExtents(window);
    if (!found) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    const auto [left, right, top, bottom] = *found;
    return GdkRectangle{x - static_cast<int>(left), y - static_cast<int>(top),
                        gdk_window_get_width(window) + static_cast<int>(left + right),
                        gdk_window_get_height(window) + static_cast<int>(top + bottom)};
}

// What the frame is to be centred on: the owner as the player sees it (its frame too), or the work
// area of the window's monitor.
GdkRectangle CentringArea(GtkWidget* widget) {
    GdkRectangle area{};
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(widget));
    GdkWindow* ownerWindow = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    if (ownerWindow != nullptr && gtk_widget_get_mapped(GTK_WIDGET(owner))) {
        if (const auto frame = ManagerFrame(ownerWindow)) {
            return *frame;
        }
        gdk_window_get_origin(ownerWindow, &area.x, &area.y);
        area.width = gdk_window_get_width(ownerWindow);
        area.height = gdk_window_get_height(ownerWindow);
    } else if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(
                   gtk_widget_get_display(widget), gtk_widget_get_window(widget))) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

gboolean CentreFrame(GtkWidget* widget, GdkEvent* event, gpointer) {
    if (event->type == GDK_PROPERTY_NOTIFY &&
        event->property.atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        return FALSE;
    }
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !gtk_widget_get_mapped(widget)) {
        return FALSE;
    }
    const std::optional<GdkRectangle> frame = ManagerFrame(window);
    if (!frame) {
        return FALSE;
    }
    // Once the frame is known (a manager may first say it has none, then add it): a box the
    // player moves afterwards stays where it is put.
    if (frame->width != gdk_window_get_width(window) ||
        frame->height != gdk_window_get_height(window)) {
        g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(CentreFrame),
                                             nullptr);
    }
    const GdkRectangle area = CentringArea(widget);
    if (area.width <= 0 || area.height <= 0) {
        return FALSE;
    }
    const int x = area.x + (area.width - frame->width) / 2;
    const int y = area.y + (area.height - frame->height) / 2;
    if (x == frame->x && y == frame->y) {
        return FALSE;
    }
    // Asked for with the window's default gravity, the position is the frame's top-left corner.
    gtk_window_move(GTK_WINDOW(widget), x, y);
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

void CentreOnOwner(GtkWindow* window, GtkWindow* owner) {
    gtk_window_set_position(window,
                            owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    if (IsX11Display(gtk_widget_get_display(GTK_WIDGET(window)))) {
        gtk_widget_add_events(GTK_WIDGET(window), GDK_PROPERTY_CHANGE_MASK);
        g_signal_connect(window, "map-event", G_CALLBACK(CentreFrame), nullptr);
        g_signal_connect(window, "property-notify-event", G_CALLBACK(CentreFrame), nullptr);
    }
}

bool ManagerDrawsCaption(GdkWindow* window) {
    const auto extents = FrameExtents(window);
    return extents && (*extents)[2] > 0;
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

namespace {

const char* applicationId = nullptr;

// GDK makes the window's Wayland role as it maps it, with the program's name as its id; the id
// follows at once, before the window's first picture.
void OnTopLevelMapped(GtkWidget* widget, gpointer) {
#ifdef GDK_WINDOWING_WAYLAND
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window != nullptr && applicationId != nullptr && GDK_IS_WAYLAND_WINDOW(window)) {
        gdk_wayland_window_set_application_id(window, applicationId);
    }
#else
    (void)widget;
#endif
}

gboolean OnWidgetRealized(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GObject* object = count > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
    if (object != nullptr && GTK_IS_WINDOW(object) &&
        gtk_window_get_window_type(GTK_WINDOW(object)) == GTK_WINDOW_TOPLEVEL &&
        !g_object_get_data(object, "marrowbay-named")) {
        g_object_set_data(object, "marrowbay-named", GINT_TO_POINTER(1));
        g_signal_connect_after(object, "map", G_CALLBACK(OnTopLevelMapped), nullptr);
    }
    return TRUE; // stay installed
}

} // namespace

void NameTopLevelWindows(const char* id) {
    if (applicationId != nullptr) {
        return;
    }
    applicationId = id;
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, OnWidgetRealized,
                               nullptr, nullptr);
}

} // namespace marrowbay
