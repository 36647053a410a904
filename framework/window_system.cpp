// SPDX-License-Identifier: MIT

#include "framework/window_system.h"

#include "framework/frame_centring.h"
#include "framework/glib_callbacks.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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
        // GDK reports "unknown" when no manager announces itself; string_view compares the text,
        // not the pointers.
        return std::string_view(gdk_x11_screen_get_window_manager_name(
                   gdk_display_get_default_screen(display))) != "unknown";
    }
#endif
    return display != nullptr;
}

namespace {

// Something a window carries out over its own events, owned by the window from Attach on: it goes,
// and its connections with it, once it is done (Detach) or the window is destroyed. Its
// connections hold the window, so it goes when the window is destroyed, not with the window's
// last reference, which they would keep.
class WindowTask {
  public:
    WindowTask(const WindowTask&) = delete;
    WindowTask& operator=(const WindowTask&) = delete;
    virtual ~WindowTask() = default;

    // One task of a kind per window: a second replaces the first.
    template <typename Task> static void Attach(GtkWidget* widget) {
        auto task = std::make_unique<Task>(widget);
        task->destroyed_ = Connect<&WindowTask::OnDestroyed>(widget, "destroy", task.get());
        g_object_set_data_full(
            G_OBJECT(widget), Task::kKey, task.release(),
            +[](gpointer data) { delete static_cast<WindowTask*>(data); });
    }

  protected:
    WindowTask(GtkWidget* widget, const char* key) : widget_(widget), key_(key) {}

    // Ends the task: nothing of it may be touched afterwards.
    void Detach() { g_object_set_data(G_OBJECT(widget_), key_, nullptr); }

    std::vector<SignalConnection> signals_;

  private:
    void OnDestroyed(GtkWidget*) { Detach(); }

    GtkWidget* widget_;
    const char* key_;
    SignalConnection destroyed_;
};

// Without a window manager: the shown window takes its monitor's whole area, caption included.
void CoverMonitor(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, window);
    if (monitor == nullptr) {
        return;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_window_move_resize(window, area.x, area.y, area.width, area.height);
}

class CoverMonitorWhenMapped : public WindowTask {
  public:
    static constexpr char kKey[] = "marrowbay-cover-monitor";
    explicit CoverMonitorWhenMapped(GtkWidget* widget) : WindowTask(widget, kKey) {
        signals_.push_back(
            ConnectAfter<&CoverMonitorWhenMapped::OnMapped>(widget, "map-event", this));
    }

  private:
    gboolean OnMapped(GtkWidget* widget, GdkEvent*) {
        Detach();
        CoverMonitor(widget);
        return FALSE;
    }
};

class TakeFocusWhenMapped : public WindowTask {
  public:
    static constexpr char kKey[] = "marrowbay-take-focus";
    explicit TakeFocusWhenMapped(GtkWidget* widget) : WindowTask(widget, kKey) {
        signals_.push_back(ConnectAfter<&TakeFocusWhenMapped::OnMapped>(widget, "map-event", this));
    }

  private:
    gboolean OnMapped(GtkWidget* widget, GdkEvent* event) {
        Detach();
        gdk_window_focus(gtk_widget_get_window(widget), gdk_event_get_time(event));
        return FALSE;
    }
};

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

// The box the player sees of a mapped X window, the manager's frame included. GDK asks the X
// server: the frame the manager announces (_NET_FRAME_EXTENTS), else the window's ancestor just
// below the root, which is the frame of a manager that frames without saying so.
GdkRectangle OuterBox(GdkWindow* window) {
    GdkRectangle box{};
    gdk_window_get_frame_extents(window, &box);
    return box;
}

// What a box's frame is to be centred on: the owner as the player sees it (its frame too), or the
// work area of the box's monitor.
GdkRectangle CentringArea(GtkWidget* widget) {
    GdkRectangle area{};
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(widget));
    GdkWindow* ownerWindow = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    if (ownerWindow != nullptr && gtk_widget_get_mapped(GTK_WIDGET(owner))) {
        area = OuterBox(ownerWindow);
    } else if (GdkMonitor* monitor = gdk_display_get_monitor_at_window(
                   gtk_widget_get_display(widget), gtk_widget_get_window(widget))) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

ScreenPoint WindowOrigin(GdkWindow* window) {
    ScreenPoint origin;
    gdk_window_get_origin(window, &origin.x, &origin.y);
    return origin;
}

ScreenBox ToScreenBox(const GdkRectangle& box) {
    return {box.x, box.y, box.width, box.height};
}

// Moves a box, once shown, until its frame is centred (framework/frame_centring.h).
class CentreFrameWhenShown : public WindowTask {
  public:
    static constexpr char kKey[] = "marrowbay-frame-centring";
    explicit CentreFrameWhenShown(GtkWidget* widget) : WindowTask(widget, kKey) {
        gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
        for (const char* signal : {"map-event", "configure-event", "property-notify-event"}) {
            signals_.push_back(Connect<&CentreFrameWhenShown::OnEvent>(widget, signal, this));
        }
    }

  private:
    // On the box's map, on each of its moves and when the manager announces its frame.
    gboolean OnEvent(GtkWidget* widget, GdkEvent* event) {
        if (event->type == GDK_PROPERTY_NOTIFY &&
            event->property.atom != gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
            return FALSE;
        }
        // Until the X server says the window is mapped, the manager is still framing and placing
        // it, and may take a move for its own first placement.
        shown_ = shown_ || event->type == GDK_MAP;
        GdkWindow* window = gtk_widget_get_window(widget);
        if (window == nullptr || !shown_) {
            return FALSE;
        }
        const GdkRectangle frame = OuterBox(window);
        const bool framed = frame.width != gdk_window_get_width(window) ||
                            frame.height != gdk_window_get_height(window);
        const FrameCentring::Step step = centring_.Look(ToScreenBox(frame), WindowOrigin(window),
                                                        framed, ToScreenBox(CentringArea(widget)));
        if (step.done) {
            // A box the player moves from now on stays where it is put.
            Detach();
        } else if (step.move) {
            // Asked for with the window's default gravity, the position is the frame's top-left.
            gtk_window_move(GTK_WINDOW(widget), step.move->x, step.move->y);
        }
        return FALSE;
    }

    bool shown_ = false;
    FrameCentring centring_;
};

} // namespace

void FocusWhenMapped(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (IsX11Display(display) && !WindowManagerRuns(display)) {
        WindowTask::Attach<TakeFocusWhenMapped>(GTK_WIDGET(window));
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
        CoverMonitor(GTK_WIDGET(window));
    } else {
        WindowTask::Attach<CoverMonitorWhenMapped>(GTK_WIDGET(window));
    }
}

void CentreOnOwner(GtkWindow* window, GtkWindow* owner) {
    gtk_window_set_position(window,
                            owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    if (IsX11Display(gtk_widget_get_display(GTK_WIDGET(window)))) {
        WindowTask::Attach<CentreFrameWhenShown>(GTK_WIDGET(window));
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

namespace {

const char* applicationId = nullptr;

// On X11 the id is a property of the window, which a GtkApplication's windows carry and GNOME
// Shell matches to the desktop file; set before the window is mapped, so that the manager has it
// when it takes the window on.
void NameX11Window(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
    if (window != nullptr && GDK_IS_X11_WINDOW(window)) {
        gdk_x11_window_set_utf8_property(window, "_GTK_APPLICATION_ID", applicationId);
    }
#else
    (void)window;
#endif
}

// GDK makes the window's Wayland role as it maps it, with the program's name as its id, and
// commits it at once with no picture; the id follows at once, before the window's first picture.
void OnTopLevelMapped(GtkWidget* widget, gpointer) {
#ifdef GDK_WINDOWING_WAYLAND
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window != nullptr && GDK_IS_WAYLAND_WINDOW(window)) {
        gdk_wayland_window_set_application_id(window, applicationId);
    }
#else
    (void)widget;
#endif
}

// Called as each widget is realized, after GTK has made its window.
gboolean OnWidgetRealized(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GObject* object = count > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
    if (object != nullptr && GTK_IS_WINDOW(object) &&
        gtk_window_get_window_type(GTK_WINDOW(object)) == GTK_WINDOW_TOPLEVEL) {
        NameX11Window(gtk_widget_get_window(GTK_WIDGET(object)));
        if (!g_object_get_data(object, "marrowbay-named")) {
            g_object_set_data(object, "marrowbay-named", GINT_TO_POINTER(1));
            g_signal_connect_after(object, "map", G_CALLBACK(OnTopLevelMapped), nullptr);
        }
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
