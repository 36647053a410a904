// SPDX-License-Identifier: MIT

#pragma once

// A caption bar the program draws itself: its title alone, as high as a window manager's, with
// none of the toolkit's buttons. The main window's own title bar and the caption of a box shown
// inside the main window are both one of these.

#include <gtk/gtk.h>
#include <string>

namespace marrowbay {

// A new caption bar with this title, shown.
GtkWidget* NewCaptionBar(const std::string& title);

// The part of a window that shows as the window, in its own coordinates: its caption bar and its
// content, not the shadow or the resize border round them that the toolkit may draw. What the
// window draws in its middle (the splash picture, a box inside it) is centred on this.
GdkRectangle ShownWindowArea(GtkWindow* window);

} // namespace marrowbay
