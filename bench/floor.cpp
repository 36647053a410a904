// SPDX-License-Identifier: MIT
// The floor of the benchmarks: the least that a WebKitGTK program needs to show one of the stored
// pages. One window, one WebKitWebView with the engine's defaults, and a "res" handler that serves
// the files of a folder (names compared without regard to case, as the program's store does).
//
//   marrowbay-bench-floor DIR [KEY] [--tick SCRIPT] [--plain]
//
// Opens res:///KEY (by default the page the program opens on, Level I) and prints, like the
// program's trace switch,
//   shown <ms>              the window was first drawn <ms> milliseconds after the Unix epoch
//   loaded <ms> <address>   the page's load event began <ms> milliseconds after the Unix epoch
// With --tick it then runs the script file SCRIPT in the page (bench/tick.js, the cost of one
// tick), prints "tick <what the script returned>" and ends. --plain turns the engine's accelerated
// compositing off, as the program does, to tell that setting's share from the rest.

#include "framework/build_config.h"
#include "framework/gobject_ptr.h"
#include "framework/load_event_time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <gtk/gtk.h>
#include <map>
#include <string>
#include <string_view>
#include <webkit2/webkit2.h>

namespace {

using marrowbay::adopt;
using marrowbay::GBytesPtr;
using marrowbay::GCharPtr;
using marrowbay::GErrorPtr;
using marrowbay::GObjectPtr;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Floor {
    std::map<std::string, std::string> files; // lower-case name -> path
    std::string tickScript;                   // empty: no tick run
};

GBytesPtr ReadFile(const std::string& path) {
    gchar* contents = nullptr;
    gsize size = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &size, nullptr)) {
        return nullptr;
    }
    return GBytesPtr(g_bytes_new_take(contents, size));
}

const char* ContentType(const std::string& bytes) {
    if (bytes.starts_with("GIF8")) {
        return "image/gif";
    }
    if (bytes.starts_with("RIFF")) {
        return "audio/wav";
    }
    return "text/html";
}

void ServeRes(WebKitURISchemeRequest* request, gpointer data) {
    const auto& floor = *static_cast<const Floor*>(data);
    GCharPtr path(g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr));
    std::string_view name(path ? path.get() : "");
    name = name.substr(name.find_last_of('/') + 1);
    const auto found = floor.files.find(Lower(name));
    GBytesPtr bytes;
    if (found != floor.files.end()) {
        bytes = ReadFile(found->second);
    }
    if (!bytes) {
        GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found"));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    gsize size = 0;
    const auto* start = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    const std::string head(start, std::min<gsize>(size, 4));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    webkit_uri_scheme_request_finish(request, stream.get(), static_cast<gint64>(size),
                                     ContentType(head));
}

std::string EvaluatedText(GObject* source, GAsyncResult* result) {
    GObjectPtr<JSCValue> value =
        adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    if (!value) {
        return "failed";
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    return text.get();
}

void PrintTick(GObject* source, GAsyncResult* result, gpointer) {
    std::printf("tick %s\n", EvaluatedText(source, result).c_str());
    std::fflush(stdout);
    gtk_main_quit();
}

void PrintLoaded(GObject* source, GAsyncResult* result, gpointer data) {
    const auto& floor = *static_cast<const Floor*>(data);
    auto* view = WEBKIT_WEB_VIEW(source);
    const char* uri = webkit_web_view_get_uri(view);
    std::printf("loaded %s %s\n", EvaluatedText(source, result).c_str(), uri ? uri : "");
    std::fflush(stdout);
    if (!floor.tickScript.empty()) {
        webkit_web_view_evaluate_javascript(view, floor.tickScript.c_str(), -1, nullptr, nullptr,
                                            nullptr, PrintTick, nullptr);
    }
}

gboolean PrintShown(GtkWidget* window, cairo_t*, gpointer) {
    std::printf("shown %lld\n", static_cast<long long>(g_get_real_time() / 1000));
    std::fflush(stdout);
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(PrintShown), nullptr);
    return FALSE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) {
        webkit_web_view_evaluate_javascript(view, marrowbay::kLoadEventTimeScript, -1, nullptr,
                                            nullptr, nullptr, PrintLoaded, data);
    }
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    Floor floor;
    std::string dir;
    std::string key = std::to_string(marrowbay::kFirstPageId);
    bool usable = true;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--plain") {
            plain = true;
        } else if (arg == "--tick") {
            GBytesPtr script = i + 1 < argc ? ReadFile(argv[++i]) : nullptr;
            usable = usable && script != nullptr;
            if (script) {
                gsize size = 0;
                const auto* text = static_cast<const char*>(g_bytes_get_data(script.get(), &size));
                floor.tickScript.assign(text, size);
            }
        } else if (dir.empty()) {
            dir = arg;
        } else {
            key = arg;
        }
    }
    std::error_code error;
    if (dir.empty() || !usable || !std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "usage: marrowbay-bench-floor DIR [KEY] [--tick SCRIPT] [--plain]\n"
                             "DIR: a folder of stored pages, pictures and sounds\n");
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        floor.files[Lower(entry.path().filename().string())] = entry.path().string();
    }

    webkit_web_context_register_uri_scheme(webkit_web_context_get_default(), "res", ServeRes,
                                           &floor, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
    gtk_window_maximize(GTK_WINDOW(window));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new();
    if (plain) {
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), &floor);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "draw", G_CALLBACK(PrintShown), nullptr);
    gtk_widget_show_all(window);
    const std::string address = "res:///" + key;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address.c_str());
    gtk_main();
    return 0;
}
