// SPDX-License-Identifier: MIT
// A GTK module for the benchmarks (GTK_MODULES), loaded into the program or the floor: each line
// written to the named pipe MARROWBAY_BENCH_DRIVER is run as script in the window's web view, as
// the page's own script would run it, and the script MARROWBAY_BENCH_PAGE_SCRIPT, when set, runs
// at the start of every page the view opens. bench/bench.py uses them to play every contender's
// game from the same random draws and to walk a whole game (Level I to Level II and back) in each
// the same way; the module changes nothing else.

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

gboolean OnLoadChanged(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    const char* script = std::getenv("MARROWBAY_BENCH_PAGE_SCRIPT");
    if (count < 1 || !script) {
        return TRUE;
    }
    auto* view = WEBKIT_WEB_VIEW(g_value_get_object(&values[0]));
    if (g_object_get_data(G_OBJECT(view), "marrowbay-bench-script")) {
        return TRUE;
    }
    g_object_set_data(G_OBJECT(view), "marrowbay-bench-script", GINT_TO_POINTER(1));
    WebKitUserScript* user =
        webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), user);
    webkit_user_script_unref(user);
    return TRUE;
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
    // From the first page the view starts to open; the class stays for the life of the program.
    g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
    g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0,
                               OnLoadChanged, nullptr, nullptr);
}
