// SPDX-License-Identifier: MIT
// GStreamer started without its registry: every stored sound still decodes with the plug-ins the
// sound path loads by file, none of the others is known (no video test source, which the whole
// registry has), no process started later inherits the switch, and a player's own GStreamer
// settings keep the whole registry. Each case in a fresh process, since GStreamer starts once.

#include "framework/gobject_ptr.h"
#include "host/resource_store.h"
#include "host/sound_plugins.h"
#include "host/wave_decoder.h"

#include <cstdlib>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <string>

namespace marrowbay {
namespace {

// Exit codes of the child, one bit a finding.
constexpr int kSoundFailed = 1;
constexpr int kSwitchInherited = 2;
constexpr int kVideoKnown = 4;

// A plug-in of the same package as the sound's conversion, which the sounds never use.
bool AnyVideoElementKnown() {
    OwnedPtr<GstElementFactory, gst_object_unref> factory(gst_element_factory_find("videotestsrc"));
    return factory != nullptr;
}

[[noreturn]] void StartDecodeAndReport(const char* playerSetting) {
    if (playerSetting) {
        g_setenv(playerSetting, "/nonexistent/marrowbay-player-plugins", TRUE);
    }
    StartGStreamerWithoutRegistry();
    int findings = g_getenv("GST_REGISTRY_DISABLE") ? kSwitchInherited : 0;
    int sounds = 0;
    for (const CatalogueEntry& entry : ResourceCatalogue()) {
        const auto stored = LoadCatalogueEntry(entry);
        if (stored && stored->kind == ContentKind::Sound) {
            ++sounds;
            if (!DecodeWave(stored->bytes.get())) {
                findings |= kSoundFailed;
            }
        }
    }
    if (sounds == 0) {
        findings |= kSoundFailed;
    }
    if (AnyVideoElementKnown()) {
        findings |= kVideoKnown;
    }
    std::_Exit(findings);
}

TEST(SoundPlugins, OnlyTheSoundsPluginsUnlessThePlayerChose) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* playerSetting;
        int findings;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"GST_PLUGIN_PATH", kVideoKnown},
                          Case{"GST_REGISTRY", kVideoKnown}}) {
        SCOPED_TRACE(c.playerSetting ? c.playerSetting : "no setting of the player's");
        EXPECT_EXIT(StartDecodeAndReport(c.playerSetting), testing::ExitedWithCode(c.findings), "");
    }
}

} // namespace
} // namespace marrowbay
