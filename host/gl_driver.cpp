// SPDX-License-Identifier: MIT

#include "host/gl_driver.h"

#include <glib.h>

namespace marrowbay {

namespace {

// libglvnd's list of EGL vendor files: a file that does not exist lists none.
constexpr char kVendorFiles[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char kNoVendorFile[] = "/nonexistent/marrowbay-no-egl-vendor.json";

bool hidden = false;

// What the engine says on every start once GDK's GL is off.
constexpr char kNotice[] = "Disabled hardware acceleration because GTK failed to initialize GL: "
                           "GL support disabled via GDK_DEBUG";

void WriteAllButTheGlOffNotice(const gchar* domain, GLogLevelFlags level, const gchar* message,
                               gpointer data) {
    if (domain == nullptr && message != nullptr && g_str_has_prefix(message, kNotice)) {
        return;
    }
    g_log_default_handler(domain, level, message, data);
}

} // namespace

void KeepGlDriverOutOfThisProcess() {
    if (g_getenv("GDK_GL") == nullptr) {
        g_setenv("GDK_GL", "disable", TRUE);
        // The engine's warnings carry no domain of their own.
        g_log_set_handler(nullptr,
                          static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_FLAG_FATAL |
                                                      G_LOG_FLAG_RECURSION),
                          WriteAllButTheGlOffNotice, nullptr);
    }
    if (g_getenv(kVendorFiles) == nullptr) {
        hidden = g_setenv(kVendorFiles, kNoVendorFile, FALSE);
    }
}

void RestoreGlDriverSearch() {
    if (!hidden) {
        return;
    }
    // Removing a variable only moves the environment's entries in place (the C library frees
    // neither the array nor the string), unlike adding one, so this is safe while the toolkit's
    // threads run.
    g_unsetenv(kVendorFiles);
    hidden = false;
}

} // namespace marrowbay
