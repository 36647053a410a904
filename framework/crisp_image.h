// SPDX-License-Identifier: MIT

#pragma once

// An image control for pixel art: a GtkImage of the picture, at the picture's own size, that on
// a screen of a whole scale above 1 draws each picture pixel as a sharp square of screen pixels
// (nearest neighbour) instead of GTK's smoothed scaling, which blends every edge into colours of
// neither side. The image still answers gtk_image_get_pixbuf with the picture.

#include <gtk/gtk.h>

namespace marrowbay {

GtkWidget* NewCrispImage(GdkPixbuf* picture);

} // namespace marrowbay
