#pragma once

// The splash screen: a borderless picture window above the main window (and no other) while
// the program starts: on X11 a window owned by the main window, on Wayland a part of the main
// window's surface, in its middle. It goes by itself after five seconds, or at the first key press
// or mouse button press anywhere in the program, which it uses up.

#include "framework/gobject_ptr.h"
#include "framework/wnd.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <memory>

namespace marrowbay {

class CSplashWindow : public CWnd {
  public:
    ~CSplashWindow() override;

    // Whether a splash screen may be shown at all; set once at start-up.
    static void EnableSplashWindow(bool enable = true);
    // Shows the splash screen above its owner, unless disabled or one is showing.
    static void ShowSplashWindow(CWnd* owner);
    // Every event from the queue, first of all; true when the splash screen used it up.
    static bool FilterAppMessage(GdkEvent* event);
    // The splash screen showing now; nullptr when there is none.
    static CSplashWindow* GetCurrent();

    // Destroys the window, then repaints the main window at once. The object is gone afterwards.
    void HideSplashWindow();

  private:
    CSplashWindow() = default;

    bool Create(CWnd* owner);
    int OnCreate();
    void OnPaint(cairo_t* cr);
    void PaintNow();
    void PostNcDestroy();
    void RaiseAboveOwner();
    void CentreOnOwnerSurface();

    static void OnRealize(GtkWidget* widget, gpointer self);
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnTimer(gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static gboolean OnOwnerMapped(GtkWidget*, GdkEvent*, gpointer self);
    static void OnOwnerPainted(GdkFrameClock* clock, gpointer self);
    static gboolean ShowOnOwnerSurface(gpointer self);
    static void OnOwnerResized(GtkWidget*, GdkRectangle*, gpointer self);

    GObjectPtr<GdkPixbuf> bitmap_;
    GObjectPtr<GtkWidget> owner_;
    guint timer_ = 0;
    // On Wayland: shown as a part of the owner's surface, placed in the owner's coordinates.
    bool onOwnerSurface_ = false;
    GObjectPtr<GdkFrameClock> ownerClock_;
    guint showSource_ = 0;
};

} // namespace marrowbay
