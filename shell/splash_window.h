// SPDX-License-Identifier: MIT

#pragma once

// The splash screen: the splash picture drawn over the main window's own surface, in its middle,
// while the program starts. Drawn by the program inside its own window, it is placed and stacked
// the same way on X11 and Wayland whatever the window manager or compositor: above the main
// window, below every other window, never framed. It goes five seconds after it is first on the
// screen, or at the first key press or mouse button press anywhere in the program, which it uses
// up. The object deletes itself when it goes.

#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/wnd.h"
#include "shell/splash_placement.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <optional>

namespace marrowbay {

class CSplashWindow : public CWnd {
  public:
    // Whether a splash screen may be shown at all; set once at start-up.
    static void EnableSplashWindow(bool enable = true);
    // Shows the splash screen over its owner's window, unless disabled or one is showing. The
    // picture is drawn with the owner's next frame (at once when the owner is already shown).
    static void ShowSplashWindow(CWnd* owner);
    // Every event from the queue, first of all; true when the splash screen used it up.
    static bool FilterAppMessage(GdkEvent* event);
    // The splash screen showing now; nullptr when there is none.
    static CSplashWindow* GetCurrent();

    // Ends the splash screen, then repaints the main window at once. The object is gone afterwards.
    void HideSplashWindow();
    // Stops drawing over the owner; the object is deleted (PostNcDestroy).
    void DestroyWindow() override;

  private:
    CSplashWindow() = default;

    bool Create(CWnd* owner);
    void PostNcDestroy();
    PixelPoint PictureOrigin() const;
    void QueuePictureDraw(PixelPoint origin);

    // The owner's own signals.
    gboolean OnOwnerDraw(GtkWidget* widget, cairo_t* cr);
    void OnOwnerResized(GtkWidget* widget, GdkRectangle* allocation);
    void OnOwnerDestroyed(GtkWidget* widget);
    // The owner's frame clock: the frame with the picture handed to the screen, then the next
    // frame, which the window system lets come once it has shown that one.
    void OnPictureCommitted(GdkFrameClock* clock);
    void OnPictureShown(GdkFrameClock* clock);
    void OnTimer();

    GObjectPtr<GdkPixbuf> bitmap_;
    GObjectPtr<GtkWidget> owner_;
    // Where the picture was last drawn, in the owner window's coordinates; none before that.
    std::optional<PixelPoint> drawnAt_;
    SignalConnection ownerDraw_;
    SignalConnection ownerResized_;
    SignalConnection ownerDestroyed_;
    SignalConnection frameWatch_;
    MainLoopSource timer_;
};

} // namespace marrowbay
