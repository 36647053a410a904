#pragma once

// The X window behind a GTK widget, kept apart because X11's headers define macros such as None.

#include <gtk/gtk.h>

namespace marrowbay::testing {

unsigned long XWindowOf(GtkWidget* widget);

} // namespace marrowbay::testing
