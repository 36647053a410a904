// SPDX-License-Identifier: MIT

#include "framework/crisp_image.h"

namespace marrowbay {

namespace {

// Draws in GtkImage's place, centred as GtkImage centres its picture, on whole logical pixels so
// that each picture pixel covers whole screen pixels.
gboolean DrawCrisply(GtkWidget* widget, cairo_t* cr, gpointer) {
    GdkPixbuf* picture = gtk_image_get_pixbuf(GTK_IMAGE(widget));
    if (picture == nullptr) {
        return FALSE; // GTK's own drawing of whatever it shows now
    }
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const int x = (gtk_widget_get_allocated_width(widget) - width) / 2;
    const int y = (gtk_widget_get_allocated_height(widget) - height) / 2;
    cairo_save(cr);
    gdk_cairo_set_source_pixbuf(cr, picture, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return TRUE;
}

} // namespace

GtkWidget* NewCrispImage(GdkPixbuf* picture) {
    GtkWidget* image = gtk_image_new_from_pixbuf(picture);
    g_signal_connect(image, "draw", G_CALLBACK(DrawCrisply), nullptr);
    return image;
}

} // namespace marrowbay
