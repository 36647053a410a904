// SPDX-License-Identifier: MIT

#include "shell/splash_window.h"

#include "framework/caption_bar.h"
#include "framework/modal_box_host.h"
#include "framework/resource_images.h"
#include "framework/trace.h"
#include "resources/resource_ids.h"
#include "shell/splash_input.h"

#include <memory>
#include <string>

namespace marrowbay {

namespace {

constexpr guint kShowMilliseconds = 5000;
// The five seconds count from when the picture is on the screen, which waits for the main window
// to be shown and drawn (seconds, on a busy machine). Should it never get there (a start that
// fails before the main window shows), it goes after this long all the same.
constexpr guint kLatestShownMilliseconds = 20000;

bool enabled = false;
// The one splash screen. It owns itself through this: PostNcDestroy deletes it.
std::unique_ptr<CSplashWindow> current;

std::string NowMilliseconds() {
    return std::to_string(g_get_real_time() / 1000);
}

// The window's shown area as the picture's rule takes it: right and bottom exclusive.
WindowRect ShownArea(GtkWindow* window) {
    const GdkRectangle area = ShownWindowArea(window);
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

// Draws what the window has waiting now rather than at its next frame.
void RepaintNow(GtkWidget* widget) {
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (window == nullptr || gtk_widget_in_destruction(widget)) {
        return; // not shown yet, or going: nothing to repaint
    }
    gdk_window_invalidate_rect(window, nullptr, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gdk_window_get_display(window));
}

} // namespace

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
        // No picture or no window to draw it in: start-up goes on without a splash screen.
        current.reset();
        return;
    }
    // Over a main window already shown, the picture shows before anything else happens.
    RepaintNow(current->owner_.get());
}

bool CSplashWindow::FilterAppMessage(GdkEvent* event) {
    // A splash screen not drawn yet (it waits for the main window, which a start that fails never
    // shows) takes no input: the player's key is for what is on the screen.
    if (!current || event == nullptr || !current->drawnAt_ || !IsSplashDismissingInput(*event)) {
        return false;
    }
    // Under a box drawn inside the window the picture is not seen: the input is the box's.
    const bool underBox = ModalBoxShowsIn(GTK_WINDOW(current->owner_.get()));
    current->HideSplashWindow();
    return !underBox;
}

void CSplashWindow::HideSplashWindow() {
    TraceLine(TraceKind::kSplashHidden, NowMilliseconds());
    // What the picture covered is drawn now rather than at the next frame.
    const GObjectPtr<GtkWidget> owner = std::move(owner_);
    DestroyWindow();
    RepaintNow(owner.get());
}

void CSplashWindow::DestroyWindow() {
    // Every handler and the timer go with the object.
    PostNcDestroy();
}

void CSplashWindow::PostNcDestroy() {
    if (current.get() == this) {
        current.reset(); // deletes this
    }
}

bool CSplashWindow::Create(CWnd* owner) {
    GtkWidget* top = owner != nullptr && owner->GetSafeHwnd() != nullptr
                         ? gtk_widget_get_toplevel(owner->GetSafeHwnd())
                         : nullptr;
    if (top == nullptr || !GTK_IS_WINDOW(top)) {
        return false;
    }
    bitmap_ = LoadBitmapImage(IDB_SPLASH);
    if (!bitmap_) {
        return false;
    }
    owner_ = retain(top);
    // Drawn after everything of the window, the view included: on top of it.
    ownerDraw_ = ConnectAfter<&CSplashWindow::OnOwnerDraw>(top, "draw", this);
    ownerResized_ = ConnectAfter<&CSplashWindow::OnOwnerResized>(top, "size-allocate", this);
    // Gone with its window, at the end of the program.
    ownerDestroyed_ = Connect<&CSplashWindow::OnOwnerDestroyed>(top, "destroy", this);
    timer_ = CallOnceAfter<&CSplashWindow::OnTimer>(kLatestShownMilliseconds, this);
    gtk_widget_queue_draw(top);
    return true;
}

PixelPoint CSplashWindow::PictureOrigin() const {
    return CentredOrigin(gdk_pixbuf_get_width(bitmap_.get()), gdk_pixbuf_get_height(bitmap_.get()),
                         ShownArea(GTK_WINDOW(owner_.get())));
}

void CSplashWindow::QueuePictureDraw(PixelPoint origin) {
    gtk_widget_queue_draw_area(owner_.get(), origin.x, origin.y,
                               gdk_pixbuf_get_width(bitmap_.get()),
                               gdk_pixbuf_get_height(bitmap_.get()));
}

gboolean CSplashWindow::OnOwnerDraw(GtkWidget* widget, cairo_t* cr) {
    if (ModalBoxShowsIn(GTK_WINDOW(widget))) {
        return FALSE; // the box drawn inside the window is above the picture, as a box window is
    }
    const PixelPoint origin = PictureOrigin();
    cairo_save(cr);
    gdk_cairo_set_source_pixbuf(cr, bitmap_.get(), origin.x, origin.y);
    // At its natural size: on a screen of scale 2 each pixel becomes four, of its own colour.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, origin.x, origin.y, gdk_pixbuf_get_width(bitmap_.get()),
                    gdk_pixbuf_get_height(bitmap_.get()));
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr);
    cairo_restore(cr);
    const bool first = !drawnAt_;
    drawnAt_ = origin;
    if (first) {
        // This frame hands the picture to the window system.
        GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
        if (clock != nullptr) {
            frameWatch_ = Connect<&CSplashWindow::OnPictureCommitted>(clock, "after-paint", this);
            gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        }
    }
    return FALSE;
}

void CSplashWindow::OnOwnerResized(GtkWidget*, GdkRectangle*) {
    // Kept in the middle as the window is sized (maximized, or grown by a kiosk compositor).
    if (!drawnAt_ || *drawnAt_ == PictureOrigin()) {
        return;
    }
    QueuePictureDraw(*drawnAt_);
    QueuePictureDraw(PictureOrigin());
}

void CSplashWindow::OnOwnerDestroyed(GtkWidget*) {
    DestroyWindow();
}

void CSplashWindow::OnPictureCommitted(GdkFrameClock* clock) {
    // The window system lets the next frame start once it has shown this one (a Wayland
    // compositor's frame callback, a compositing X window manager's frame-drawn message).
    frameWatch_ = Connect<&CSplashWindow::OnPictureShown>(clock, "update", this);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_UPDATE);
}

void CSplashWindow::OnPictureShown(GdkFrameClock*) {
    frameWatch_.reset();
    timer_ = CallOnceAfter<&CSplashWindow::OnTimer>(kShowMilliseconds, this);
    TraceLine(TraceKind::kSplashShown, NowMilliseconds());
}

void CSplashWindow::OnTimer() {
    HideSplashWindow();
}

} // namespace marrowbay
