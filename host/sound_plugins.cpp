// SPDX-License-Identifier: MIT

#include "host/sound_plugins.h"

#include "framework/gobject_ptr.h"

#include <array>
#include <atomic>
#include <gst/gst.h>
#include <mutex>
#include <string>

namespace marrowbay {

namespace {

constexpr char kRegistryOff[] = "GST_REGISTRY_DISABLE";

// The decoder (a stored WAVE, PCM or Microsoft ADPCM, found by its type and parsed), the
// conversion to the one output format, the app source and sink, and every audio sink that the
// automatic sink would try where the sound server is not there.
constexpr std::array kSoundPlugins{
    "coreelements", "app",           "typefindfunctions", "playback",   "wavparse", "adpcmdec",
    "audioconvert", "audioresample", "autodetect",        "pulseaudio", "pipewire", "alsa",
    "jack",         "oss4",          "ossaudio",          "openal"};

// Variables by which a player chooses GStreamer's plug-ins or registry.
constexpr std::array kPlayerSettings{
    kRegistryOff,          "GST_REGISTRY",           "GST_REGISTRY_1_0",          "GST_PLUGIN_PATH",
    "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0"};

std::atomic<bool> withoutRegistry = false;

void LoadSoundPlugins() {
    for (const char* name : kSoundPlugins) {
        const std::string file = std::string(MARROWBAY_GST_PLUGINS_DIR) + "/libgst" + name + ".so";
        if (!g_file_test(file.c_str(), G_FILE_TEST_EXISTS)) {
            continue;
        }
        GErrorOut error;
        GstPlugin* plugin = gst_plugin_load_file(file.c_str(), error);
        if (plugin) {
            gst_object_unref(plugin); // the registry holds it
        } else {
            g_warning("Cannot load the sound plug-in %s: %s", file.c_str(),
                      error ? error.message() : "unknown error");
        }
    }
}

} // namespace

void StartGStreamerWithoutRegistry() {
    for (const char* setting : kPlayerSettings) {
        if (g_getenv(setting) != nullptr) {
            return;
        }
    }
    g_setenv(kRegistryOff, "yes", TRUE);
    const bool started = gst_init_check(nullptr, nullptr, nullptr);
    g_unsetenv(kRegistryOff);
    withoutRegistry = started;
}

void StartSoundGStreamer() {
    static std::once_flag loaded;
    gst_init(nullptr, nullptr);
    if (withoutRegistry) {
        std::call_once(loaded, LoadSoundPlugins);
    }
}

} // namespace marrowbay
