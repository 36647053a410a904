// SPDX-License-Identifier: MIT

#include "host/gl_off_notice.h"

#include <glib.h>

namespace marrowbay {

namespace {

constexpr char kNotice[] = "Disabled hardware acceleration because GTK failed to initialize GL: "
                           "GL support disabled via GDK_DEBUG";

void Write(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data) {
    if (domain == nullptr && message != nullptr && g_str_has_prefix(message, kNotice)) {
        return;
    }
    g_log_default_handler(domain, level, message, data);
}

} // namespace

void DropGlOffNotice() {
    // The engine's warnings carry no domain of their own.
    g_log_set_handler(
        nullptr,
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        Write, nullptr);
}

} // namespace marrowbay
