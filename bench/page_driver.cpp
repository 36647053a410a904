// A GTK module for the benchmarks (GTK_MODULES), loaded into the program or the floor: each line
// written to the named pipe MARROWBAY_BENCH_DRIVER is run as script in the window's web view, as
// the page's own script would run it. bench/bench.py uses it to walk a whole game (Level I to
// Level II and back) in every contender the same way; it changes nothing else.

#include "framework/gobject_ptr.h"

#include <cstdlib>
#include <fcntl.h>
#include <gmodule.h>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace {

WebKitWebView* FindWebView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) {
        return WEBKIT_WEB_VIEW(widget);
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return nullptr;
    }
    WebKitWebView* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !found; child = child->next) {
        found = FindWebView(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return found;
}

WebKitWebView* TheWebView() {
    WebKitWebView* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window && !found; window = window->next) {
        found = FindWebView(GTK_WIDGET(window->data));
    }
    g_list_free(windows);
    return found;
}

gboolean OnCommand(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    gsize length = 0;
    while (g_io_channel_read_line(channel, &line, &length, nullptr, nullptr) ==
           G_IO_STATUS_NORMAL) {
        marrowbay::GCharPtr owned(line);
        if (WebKitWebView* view = TheWebView()) {
            webkit_web_view_evaluate_javascript(view, owned.get(), -1, nullptr, nullptr, nullptr,
                                                nullptr, nullptr);
        }
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    // The engine's own processes inherit GTK_MODULES; only the window's process takes commands.
    const char* pipe = std::getenv("MARROWBAY_BENCH_DRIVER");
    if (!pipe || g_str_has_prefix(g_get_prgname() ? g_get_prgname() : "", "WebKit")) {
        return;
    }
    // Read and write, so that the pipe never reads as closed between two writers.
    const int fd = open(pipe, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        g_warning("bench driver: cannot open %s", pipe);
        return;
    }
    GIOChannel* channel = g_io_channel_unix_new(fd);
    g_io_channel_set_close_on_unref(channel, TRUE);
    g_io_add_watch(channel, G_IO_IN, OnCommand, nullptr);
    g_io_channel_unref(channel); // the watch keeps it for the life of the program
}
