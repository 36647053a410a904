// SPDX-License-Identifier: MIT

#include "host/gl_driver.h"

#include <glib.h>

namespace marrowbay {

namespace {

// libglvnd's list of EGL vendor files: a file that does not exist lists none.
constexpr char kVendorFiles[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char kNoVendorFile[] = "/nonexistent/marrowbay-no-egl-vendor.json";

bool hidden = false;

} // namespace

void HideGlDriverUntilTheWebContextIsMade() {
    if (g_getenv(kVendorFiles) != nullptr) {
        return;
    }
    hidden = g_setenv(kVendorFiles, kNoVendorFile, FALSE);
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
