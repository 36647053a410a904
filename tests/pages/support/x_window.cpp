/*
 * Gives the widget's X window id, or 0 while it is unrealized or off X11.
 */
#include "tests/pages/support/x_window.h"

#include <gdk/gdkx.h>

namespace marrowbay::testing {

unsigned long XWindowOf(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    return window && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}

} // namespace marrowbay::testing
