// SPDX-License-Identifier: MIT
// A GTK module (GTK_MODULES) that the full-game test loads into the real program. It changes
// nothing of the program: it adds the page harness script to each web view as the view starts
// its first load, and appends what the pages report to a file the test reads.
//
//   MARROWBAY_HOOK_LOG     the file that receives one line per report
//   MARROWBAY_HOOK_POLICY  a JavaScript function (mover) -> u that answers Math.random
//   MARROWBAY_HOOK_SOUNDS  "1" lets the sound element really play
//   MARROWBAY_HOOK_SCRIPT  a script run in each page after the harness, at document start
//   MARROWBAY_HOOK_PROBE   "1" measures how long the main loop is held: once a second the
//                          longest wait of a 5 ms timer at the priority of input ("input") and
//                          at that of redrawing ("redraw") is logged as "probe input=<ms>
//                          redraw=<ms>"; for measuring by hand, not for tests

#include "framework/gobject_ptr.h"
#include "tests/support/harness_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gmodule.h>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace {

using marrowbay::GCharPtr;
using marrowbay::testing::HarnessConfig;
using marrowbay::testing::HarnessScript;
using marrowbay::testing::kReportHandler;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void AppendLine(const std::string& line) {
    const std::string path = Environment("MARROWBAY_HOOK_LOG");
    if (path.empty()) {
        return;
    }
    if (FILE* file = std::fopen(path.c_str(), "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

void OnReport(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    GCharPtr text(jsc_value_to_string(value));
    AppendLine(text ? text.get() : "");
}

gboolean OnLoadChanged(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1) {
        return TRUE;
    }
    auto* view = WEBKIT_WEB_VIEW(g_value_get_object(&values[0]));
    if (g_object_get_data(G_OBJECT(view), "marrowbay-page-hook")) {
        return TRUE;
    }
    g_object_set_data(G_OBJECT(view), "marrowbay-page-hook", GINT_TO_POINTER(1));

    HarnessConfig config;
    config.fix_screen = false;
    config.real_timer = true;
    config.play_sounds = Environment("MARROWBAY_HOOK_SOUNDS") == "1";
    config.policy = Environment("MARROWBAY_HOOK_POLICY");
    config.report = true;
    const std::string script = HarnessScript(config) + "\n;" + Environment("MARROWBAY_HOOK_SCRIPT");

    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    WebKitUserScript* user =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, user);
    webkit_user_script_unref(user);
    g_signal_connect(manager, (std::string("script-message-received::") + kReportHandler).c_str(),
                     G_CALLBACK(OnReport), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, kReportHandler);
    AppendLine("hooked");
    return TRUE;
}

struct Probe {
    gint64 last = 0;
    gint64 longest = 0;
};
Probe inputProbe;
Probe redrawProbe;

gboolean OnProbe(gpointer data) {
    auto* probe = static_cast<Probe*>(data);
    const gint64 now = g_get_monotonic_time();
    if (probe->last) {
        probe->longest = std::max(probe->longest, now - probe->last);
    }
    probe->last = now;
    return G_SOURCE_CONTINUE;
}

gboolean OnProbeReport(gpointer) {
    AppendLine("probe input=" + std::to_string(inputProbe.longest / 1000) +
               " redraw=" + std::to_string(redrawProbe.longest / 1000));
    inputProbe.longest = 0;
    redrawProbe.longest = 0;
    return G_SOURCE_CONTINUE;
}

void StartProbe() {
    g_timeout_add_full(G_PRIORITY_DEFAULT, 5, OnProbe, &inputProbe, nullptr);
    g_timeout_add_full(GDK_PRIORITY_REDRAW, 5, OnProbe, &redrawProbe, nullptr);
    g_timeout_add_full(G_PRIORITY_HIGH, 1000, OnProbeReport, nullptr, nullptr);
}

} // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    // The engine's own processes inherit GTK_MODULES; only the program's views are of interest.
    if (g_str_has_prefix(g_get_prgname() ? g_get_prgname() : "", "WebKit")) {
        return;
    }
    // The signal is known once the class exists; the class stays for the life of the program.
    g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
    g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0,
                               OnLoadChanged, nullptr, nullptr);
    if (Environment("MARROWBAY_HOOK_PROBE") == "1") {
        StartProbe();
    }
}
