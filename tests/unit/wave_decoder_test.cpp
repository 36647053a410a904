// SPDX-License-Identifier: MIT
// Every stored sound of the catalogue as the program decodes it for playing (GStreamer), against
// the length its own header gives, and bytes that are no sound.

#include "host/resource_store.h"
#include "host/wave_decoder.h"
#include "tests/support/program_facts.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace marrowbay {
namespace {

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The frames a decoder that takes whole blocks only gets from a WAVE file: its data's whole
// blocks, each one frame of PCM or the samples per block of Microsoft ADPCM.
std::optional<std::size_t> WholeBlockFrames(std::string_view wave) {
    std::uint32_t format = 0, blockAlign = 0, framesPerBlock = 1;
    for (std::size_t at = 12; at + 8 <= wave.size();) {
        const std::string_view tag = wave.substr(at, 4);
        const std::uint32_t size = LittleEndian(wave, at + 4, 4);
        if (tag == "fmt " && size >= 16) {
            format = LittleEndian(wave, at + 8, 2);
            blockAlign = LittleEndian(wave, at + 20, 2);
            if (format == 2 && size >= 20) {
                framesPerBlock = LittleEndian(wave, at + 26, 2);
            }
        } else if (tag == "data" && blockAlign != 0 && (format == 1 || format == 2)) {
            return std::size_t{size / blockAlign} * framesPerBlock;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

TEST(WaveDecoder, StoredSoundsDecodeWhole) {
    // The stored sounds are recorded at the decoded rate, so no frame is gained or lost but the
    // frames of an ADPCM block the file ends short of (GStreamer's decoder takes whole blocks).
    int sounds = 0;
    for (const CatalogueEntry& entry : ResourceCatalogue()) {
        const auto stored = LoadCatalogueEntry(entry);
        if (!stored || stored->kind != ContentKind::Sound) {
            continue;
        }
        ++sounds;
        SCOPED_TRACE(KeyText(entry));
        const auto frames = WholeBlockFrames(stored->Contents());
        ASSERT_TRUE(frames.has_value()) << "no PCM or ADPCM data";
        const auto decoded = DecodeWave(stored->bytes.get());
        ASSERT_TRUE(decoded) << decoded.GetError().what;
        EXPECT_EQ(decoded->Frames(), *frames);
        EXPECT_EQ(decoded->samples.size(), *frames * kDecodedChannels);
    }
    EXPECT_GT(sounds, 0) << "the catalogue holds no sound";
}

TEST(WaveDecoder, BytesThatAreNoSoundAreRefused) {
    const auto truncated = LookupResource("Take2.wav");
    ASSERT_TRUE(truncated.has_value());
    const std::string header(truncated->Contents().substr(0, 40));
    for (const std::string& bytes : {std::string("not a sound at all"), header}) {
        GBytesPtr data(g_bytes_new(bytes.data(), bytes.size()));
        const auto decoded = DecodeWave(data.get());
        ASSERT_FALSE(decoded) << bytes.size() << " bytes";
        EXPECT_FALSE(decoded.GetError().what.empty()) << bytes.size() << " bytes";
    }
    const auto none = DecodeWave(nullptr);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.GetError().what, "no bytes");
    const auto page = LookupResource(testing::kFirstPageKey);
    ASSERT_TRUE(page.has_value());
    const auto decodedPage = DecodeWave(page->bytes.get());
    ASSERT_FALSE(decodedPage);
    EXPECT_FALSE(decodedPage.GetError().what.empty());
}

} // namespace
} // namespace marrowbay
