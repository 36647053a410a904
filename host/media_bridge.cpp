// SPDX-License-Identifier: MIT

#include "host/media_bridge.h"

#include "framework/build_config.h"
#include "framework/gobject_ptr.h"

#include <gio/gio.h>
#include <string>

extern "C" GResource* marrowbay_host_scripts_get_resource(void);

namespace marrowbay {

namespace {

// The build bundles the script with the program, so a missing one is a broken build: without it no
// page could play a sound, and the player should not be left wondering why.
GBytesPtr LoadScript() {
    const std::string path = std::string(kHostScriptsPrefix) + "/media_bridge.js";
    GErrorOut error;
    GBytes* bytes = g_resource_lookup_data(marrowbay_host_scripts_get_resource(), path.c_str(),
                                           G_RESOURCE_LOOKUP_FLAGS_NONE, error);
    if (!bytes) {
        g_error("%s is missing from the program's resources: %s", path.c_str(), error.message());
    }
    return GBytesPtr(bytes);
}

} // namespace

std::string_view MediaBridgeScript() {
    // Read once, with the first view; the bundled copy stays for the program's life.
    static const GBytesPtr script = LoadScript();
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(script.get(), &size));
    return {data, size};
}

} // namespace marrowbay
