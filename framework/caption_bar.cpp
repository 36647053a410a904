// SPDX-License-Identifier: MIT

#include "framework/caption_bar.h"

#include "framework/gobject_ptr.h"

namespace marrowbay {

namespace {

// A caption as high as a window manager's (about 28 rows at scale 1), not a tool bar's 46: every
// row it gives back is the board's. A larger title font still gets the rows it needs.
constexpr char kCaptionStyle[] =
    "headerbar { min-height: 27px; padding-top: 0; padding-bottom: 0; }";

} // namespace

GtkWidget* NewCaptionBar(const std::string& title) {
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), title.c_str());
    gtk_header_bar_set_has_subtitle(GTK_HEADER_BAR(bar), FALSE);
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), FALSE);
    GtkStyleContext* style = gtk_widget_get_style_context(bar);
    gtk_style_context_add_class(style, "default-decoration");
    auto compact = adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(compact.get(), kCaptionStyle, -1, nullptr);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(compact.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_show(bar);
    return bar;
}

GdkRectangle ShownWindowArea(GtkWindow* window) {
    GtkAllocation area{0, 0, 0, 0};
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window))) {
        gtk_widget_get_allocation(child, &area);
    }
    GtkWidget* caption = gtk_window_get_titlebar(window);
    if (caption != nullptr && gtk_widget_get_visible(caption)) {
        GtkAllocation captionArea;
        gtk_widget_get_allocation(caption, &captionArea);
        gdk_rectangle_union(&area, &captionArea, &area);
    }
    return area;
}

} // namespace marrowbay
