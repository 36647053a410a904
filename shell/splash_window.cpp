#include "shell/splash_window.h"

#include "framework/frame_wnd.h"
#include "framework/resource_images.h"
#include "framework/win_app.h"
#include "framework/window_system.h"
#include "resources/resource_ids.h"
#include "shell/splash_input.h"
#include "shell/splash_placement.h"

#include <optional>

namespace marrowbay {

namespace {

constexpr guint kShowMilliseconds = 5000;

bool enabled = false;
// The one splash window. It owns itself through this: its window's end deletes it.
std::unique_ptr<CSplashWindow> current;

ScreenRect ToScreenRect(const GdkRectangle& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

GdkMonitor* PrimaryMonitor(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A screen without RandR's primary output names none; its first monitor stands in.
    return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

// Whether the window manager names another program's window as the active one.
bool AnotherProgramIsActive(GdkScreen* screen) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const GObjectPtr<GdkWindow> active = adopt(gdk_screen_get_active_window(screen));
    G_GNUC_END_IGNORE_DEPRECATIONS
    return active && gdk_window_get_window_type(active.get()) == GDK_WINDOW_FOREIGN;
}

} // namespace

CSplashWindow::~CSplashWindow() {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
    if (showSource_ != 0) {
        g_source_remove(showSource_);
    }
    if (ownerClock_) {
        g_signal_handlers_disconnect_matched(ownerClock_.get(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                             nullptr, this);
    }
    if (owner_) {
        g_signal_handlers_disconnect_matched(owner_.get(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                             nullptr, this);
    }
}

void CSplashWindow::EnableSplashWindow(bool enable) {
    enabled = enable;
}

CSplashWindow* CSplashWindow::GetCurrent() {
    return current.get();
}

void CSplashWindow::ShowSplashWindow(CWnd* owner) {
    if (!enabled || current) {
        return;
    }
    current.reset(new CSplashWindow());
    if (!current->Create(owner)) {
        // No picture, no splash screen; start-up goes on without one.
        current.reset();
        return;
    }
    // The picture shows before start-up goes on.
    current->PaintNow();
}

bool CSplashWindow::FilterAppMessage(GdkEvent* event) {
    // A splash screen not shown (on Wayland it waits for its owner, which a start that fails
    // never shows) takes no input: the player's key is for what is on the screen.
    if (!current || event == nullptr || !gtk_widget_get_visible(current->GetSafeHwnd()) ||
        !IsSplashDismissingInput(*event)) {
        return false;
    }
    current->HideSplashWindow();
    return true;
}

void CSplashWindow::HideSplashWindow() {
    DestroyWindow(); // the object is deleted with its window
    CWinApp* app = AfxGetApp();
    CFrameWnd* mainWnd = app != nullptr ? app->GetMainWnd() : nullptr;
    GtkWidget* mainWidget = mainWnd != nullptr ? mainWnd->GetSafeHwnd() : nullptr;
    GdkWindow* mainWindow = mainWidget != nullptr ? gtk_widget_get_window(mainWidget) : nullptr;
    if (mainWindow == nullptr) {
        // Gone before the main window exists (inside a start-up message box): nothing to repaint.
        return;
    }
    // What the splash covered is drawn now rather than at the next frame.
    gdk_window_invalidate_rect(mainWindow, nullptr, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(mainWindow, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gdk_window_get_display(mainWindow));
}

bool CSplashWindow::Create(CWnd* owner) {
    bitmap_ = LoadBitmapImage(IDB_SPLASH);
    if (!bitmap_) {
        return false;
    }
    const int width = gdk_pixbuf_get_width(bitmap_.get());
    const int height = gdk_pixbuf_get_height(bitmap_.get());

    GtkWidget* ownerTop = nullptr;
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        ownerTop = gtk_widget_get_toplevel(owner->GetSafeHwnd());
        if (!GTK_IS_WINDOW(ownerTop)) {
            ownerTop = nullptr;
        }
    }
    // On X11 a window of its own kind rather than an override-redirect popup: such a popup would
    // sit above every window on the screen, other programs' and the program's own message boxes
    // included. Owned by the main window, the window manager keeps it above that window only.
    // On Wayland a part of the main window's own surface: the compositor places and stacks other
    // programs' windows as it likes, but a surface of the main window is where the program puts
    // it, above that window and below every other window, message boxes included.
    onOwnerSurface_ = ownerTop != nullptr && !IsX11Display(gtk_widget_get_display(ownerTop));
    GtkWidget* window = gtk_window_new(onOwnerSurface_ ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    Attach(window);
    // An empty title, not the program's name that X would otherwise be given for it.
    gtk_window_set_title(GTK_WINDOW(window), "");
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window), TRUE);
    // The focus stays with the main window, where the keys that dismiss the splash go anyway.
    gtk_window_set_accept_focus(GTK_WINDOW(window), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);
    gtk_widget_set_size_request(window, width, height);
    gtk_widget_set_app_paintable(window, TRUE);
    if (ownerTop != nullptr) {
        owner_ = retain(ownerTop);
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(ownerTop));
        gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
        // The owner is shown after the splash screen, and comes up over it.
        g_signal_connect_after(ownerTop, "map-event", G_CALLBACK(OnOwnerMapped), this);
        if (onOwnerSurface_) {
            // Kept in the middle of the owner as the compositor sizes it (maximizes it, say).
            g_signal_connect_after(ownerTop, "size-allocate", G_CALLBACK(OnOwnerResized), this);
        }
    }
    g_signal_connect_after(window, "realize", G_CALLBACK(OnRealize), this);
    g_signal_connect(window, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), this);

    if (OnCreate() == -1) {
        return false;
    }
    // A surface of the owner can only be shown once the owner's own is: then at the owner's map.
    if (!onOwnerSurface_ || gtk_widget_get_mapped(ownerTop)) {
        gtk_widget_show(window);
    }
    return true;
}

int CSplashWindow::OnCreate() {
    GtkWidget* window = GetSafeHwnd();
    GdkDisplay* display = gtk_widget_get_display(window);
    timer_ = g_timeout_add(kShowMilliseconds, OnTimer, this);
    if (onOwnerSurface_) {
        CentreOnOwnerSurface();
        return 0;
    }
    if (!IsX11Display(display)) {
        // Without an owner a Wayland client cannot place its window: the compositor puts it.
        return 0;
    }

    // Centred on the owner only when it is shown; at start-up it is not yet, so the primary
    // monitor's work area is the reference.
    std::optional<ScreenRect> ownerRect;
    GdkMonitor* monitor = nullptr;
    GdkWindow* ownerWindow = owner_ ? gtk_widget_get_window(owner_.get()) : nullptr;
    if (ownerWindow != nullptr && gtk_widget_get_visible(owner_.get()) &&
        (gdk_window_get_state(ownerWindow) & GDK_WINDOW_STATE_ICONIFIED) == 0) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(ownerWindow, &frame);
        ownerRect = ToScreenRect(frame);
        monitor = gdk_display_get_monitor_at_window(display, ownerWindow);
    } else {
        monitor = PrimaryMonitor(display);
    }
    if (monitor != nullptr) {
        GdkRectangle workArea;
        gdk_monitor_get_workarea(monitor, &workArea);
        const ScreenPoint origin = CentredWindowOrigin(gdk_pixbuf_get_width(bitmap_.get()),
                                                       gdk_pixbuf_get_height(bitmap_.get()),
                                                       ToScreenRect(workArea), ownerRect);
        gtk_window_move(GTK_WINDOW(window), origin.x, origin.y);
    }
    return 0;
}

void CSplashWindow::CentreOnOwnerSurface() {
    GdkWindow* ownerWindow = owner_ ? gtk_widget_get_window(owner_.get()) : nullptr;
    int ownerWidth = 0;
    int ownerHeight = 0;
    if (ownerWindow != nullptr) {
        ownerWidth = gdk_window_get_width(ownerWindow);
        ownerHeight = gdk_window_get_height(ownerWindow);
    } else {
        gtk_window_get_default_size(GTK_WINDOW(owner_.get()), &ownerWidth, &ownerHeight);
    }
    // In the owner surface's own coordinates; a picture larger than the owner starts at its
    // top-left corner.
    const ScreenPoint origin = CentredWindowOrigin(gdk_pixbuf_get_width(bitmap_.get()),
                                                   gdk_pixbuf_get_height(bitmap_.get()),
                                                   {0, 0, ownerWidth, ownerHeight}, std::nullopt);
    gtk_window_move(GTK_WINDOW(GetSafeHwnd()), origin.x, origin.y);
}

void CSplashWindow::OnPaint(cairo_t* cr) {
    gdk_cairo_set_source_pixbuf(cr, bitmap_.get(), 0, 0);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return; // no drawing surface for the picture: the window stays unpainted
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
}

void CSplashWindow::PaintNow() {
    GdkWindow* window = gtk_widget_get_window(GetSafeHwnd());
    if (window == nullptr) {
        return;
    }
    const cairo_rectangle_int_t all{0, 0, gdk_window_get_width(window),
                                    gdk_window_get_height(window)};
    const OwnedPtr<cairo_region_t, cairo_region_destroy> region(
        cairo_region_create_rectangle(&all));
    GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region.get());
    OnPaint(gdk_drawing_context_get_cairo_context(context));
    gdk_window_end_draw_frame(window, context);
    gdk_display_flush(gdk_window_get_display(window));
}

void CSplashWindow::PostNcDestroy() {
    if (current.get() == this) {
        current.reset(); // deletes this
    }
}

void CSplashWindow::OnRealize(GtkWidget* widget, gpointer self) {
    if (static_cast<CSplashWindow*>(self)->onOwnerSurface_) {
        return; // a part of the owner's surface has no decorations to ask away
    }
    // No caption, no border, whoever would draw them.
    DrawNoCompositorDecorations(gtk_widget_get_window(widget));
}

gboolean CSplashWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<CSplashWindow*>(self)->OnPaint(cr);
    return TRUE;
}

gboolean CSplashWindow::OnTimer(gpointer self) {
    auto* splash = static_cast<CSplashWindow*>(self);
    splash->timer_ = 0;
    splash->HideSplashWindow();
    return G_SOURCE_REMOVE;
}

void CSplashWindow::OnDestroy(GtkWidget*, gpointer self) {
    auto* splash = static_cast<CSplashWindow*>(self);
    if (splash->timer_ != 0) {
        g_source_remove(splash->timer_);
        splash->timer_ = 0;
    }
    splash->PostNcDestroy();
}

void CSplashWindow::RaiseAboveOwner() {
    GtkWidget* window = GetSafeHwnd();
    GdkWindow* gdkWindow = window != nullptr ? gtk_widget_get_window(window) : nullptr;
    GdkWindow* ownerWindow = owner_ ? gtk_widget_get_window(owner_.get()) : nullptr;
    if (gdkWindow == nullptr || ownerWindow == nullptr ||
        !IsX11Display(gdk_window_get_display(gdkWindow))) {
        return;
    }
    // The owner was named while it was not shown yet, and a window manager takes an owner only
    // once it manages it: named again now, the splash screen is kept above it from here on.
    gdk_window_set_transient_for(gdkWindow, ownerWindow);
    // The owner came up on top, over the splash screen shown before it. Put back just above the
    // owner, not above everything: a message box shown meanwhile stays on top. Not when the user
    // has already switched to another program's window, which it would then cover.
    if (AnotherProgramIsActive(gdk_window_get_screen(gdkWindow))) {
        return;
    }
    gdk_window_restack(gdkWindow, ownerWindow, TRUE);
}

gboolean CSplashWindow::OnOwnerMapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* splash = static_cast<CSplashWindow*>(self);
    if (splash->onOwnerSurface_) {
        // Shown with the owner's first picture, not over a window that shows nothing yet.
        GdkFrameClock* clock = gtk_widget_get_frame_clock(splash->owner_.get());
        if (clock != nullptr && splash->ownerClock_ == nullptr) {
            splash->ownerClock_ = retain(clock);
            g_signal_connect_after(clock, "after-paint", G_CALLBACK(OnOwnerPainted), splash);
        }
    } else {
        splash->RaiseAboveOwner();
    }
    return FALSE;
}

void CSplashWindow::OnOwnerPainted(GdkFrameClock* clock, gpointer self) {
    auto* splash = static_cast<CSplashWindow*>(self);
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(OnOwnerPainted), self);
    // After the owner's own commit, which runs in the same phase.
    if (splash->showSource_ == 0) {
        splash->showSource_ = g_idle_add(ShowOnOwnerSurface, self);
    }
}

gboolean CSplashWindow::ShowOnOwnerSurface(gpointer self) {
    auto* splash = static_cast<CSplashWindow*>(self);
    splash->showSource_ = 0;
    splash->CentreOnOwnerSurface();
    gtk_widget_show(splash->GetSafeHwnd());
    return G_SOURCE_REMOVE;
}

void CSplashWindow::OnOwnerResized(GtkWidget*, GdkRectangle*, gpointer self) {
    static_cast<CSplashWindow*>(self)->CentreOnOwnerSurface();
}

} // namespace marrowbay
