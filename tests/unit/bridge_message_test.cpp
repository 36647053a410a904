// SPDX-License-Identifier: MIT
// The media bridge's sound requests as the program reads them: the lines the bridge writes are
// read back exactly, anything else is refused with its reason, and only stored sounds of the
// program's own file are ever named.

#include "host/bridge_message.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay {
namespace {

// The path taken as the running program's own file. An address formed with another path, such as
// /opt/games/other, must name nothing.
constexpr std::string_view kProgram = "/opt/games/marrowbay";

std::string SoundAddress(std::string_view key) {
    return FormResourceAddress(kProgram, key);
}

TEST(BridgeMessage, TheBridgesLinesAreReadBack) {
    const std::string music = SoundAddress("S1.wav");
    const struct {
        std::string text;
        BridgeOp op;
        std::string address;
        bool loop;
        double offset;
    } cases[] = {
        {"stop", BridgeOp::Stop, "", false, 0.0},
        {"load " + music, BridgeOp::Load, music, false, 0.0},
        {"play 1 0.000 " + music, BridgeOp::Play, music, true, 0.0},
        {"play 0 12.250 " + music, BridgeOp::Play, music, false, 12.25},
        {"play 0 86400 " + music, BridgeOp::Play, music, false, 86400.0},
        {"play 1 7 res:x", BridgeOp::Play, "res:x", true, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = ReadBridgeMessage(c.text);
        ASSERT_TRUE(reading) << reading.GetError().what;
        EXPECT_EQ(reading->op, c.op);
        EXPECT_EQ(reading->address, c.address);
        EXPECT_EQ(reading->loop, c.loop);
        EXPECT_DOUBLE_EQ(reading->offset, c.offset);
    }
}

TEST(BridgeMessage, AnythingElseIsRefusedWithItsReason) {
    const std::string music = SoundAddress("S1.wav");
    const std::string longest(kMaxBridgeMessageLength - 5, 'a');
    // Each reason with the texts that earn it.
    const struct {
        std::string_view refusal;
        std::vector<std::string> texts;
    } cases[] = {
        {"unknown request", {"", "stop ", "STOP", "pause " + music, " load " + music}},
        {"bad address",
         {
             "load  " + music, "load " + music + " ", "load " + music + "\n",
             "load http://example.invalid/S1.wav", "load res:a b", "load res:\xc3\xa9",
             "load " + std::string("res:") + std::string(kMaxResourceAddressLength, 'a'),
             "load " + std::string("res:\0x", 6),
             "load " + longest, // as long as may be: read, and refused for its text
         }},
        {"bad loop flag", {"play 2 0 " + music, "play true 0 " + music}},
        {"bad offset",
         {
             "play 1 " + music,
             "play 1 -1 " + music,
             "play 1 1e3 " + music,
             "play 1 .5 " + music,
             "play 1 5. " + music,
             "play 1 1.2.3 " + music,
             "play 1 NaN " + music,
             "play 1 86400.001 " + music,
             "play 1 00000000000000001 " + music,
             "play 1  " + music,
         }},
        {"too long", {std::string(kMaxBridgeMessageLength + 1, 's')}},
    };
    for (const auto& c : cases) {
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(text.substr(0, 80));
            const auto reading = ReadBridgeMessage(text);
            ASSERT_FALSE(reading);
            EXPECT_EQ(reading.GetError().what, c.refusal);
        }
    }
}

TEST(BridgeMessage, OnlyTheStoredSoundsOfTheProgramsOwnFileAreNamed) {
    const struct {
        std::string address;
        std::string_view key; // the entry named; empty: none
    } cases[] = {
        {SoundAddress("S1.wav"), "S1.wav"},
        {SoundAddress("s1.WAV"), "S1.WAV"},
        {SoundAddress("Eat2.wav"), "Eat2.wav"},
        {SoundAddress("Take2.wav"), "Take2.wav"},
        {SoundAddress("130"), ""},         // a page
        {SoundAddress("Dogr"), ""},        // a picture
        {SoundAddress("Missing.wav"), ""}, // no entry
        {FormResourceAddress("/opt/games/other", "S1.wav"), ""},
        {"res:S1.wav", ""},
        {"res:///S1.wav", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto stored = StoredSoundAt(c.address, kProgram);
        if (c.key.empty()) {
            EXPECT_FALSE(stored.has_value());
            continue;
        }
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->kind, ContentKind::Sound);
        // Entries are compared by alias, so the address for s1.WAV has to reach the same entry
        // that a lookup of S1.WAV finds.
        const CatalogueEntry* entry = FindCatalogueEntry(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(stored->alias, entry->alias);
    }
    // Without the program's own path nothing is named.
    EXPECT_FALSE(StoredSoundAt(SoundAddress("S1.wav"), "").has_value());
}

} // namespace
} // namespace marrowbay
