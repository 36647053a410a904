// The stored sounds as the program decodes them for playing (GStreamer), against the lengths the
// catalogue gives, and bytes that are no sound.

#include "host/resource_store.h"
#include "host/wave_decoder.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay {
namespace {

TEST(WaveDecoder, StoredSoundsDecodeWhole) {
    // The stored sounds are recorded at the decoded rate, so no frame is gained or lost, but for
    // the music's last ADPCM block: it holds 299 of the 1,012 frames of a whole block, and
    // GStreamer's decoder takes whole blocks only (14 ms of the quiet end of the tune).
    const struct {
        const char* key;
        std::size_t frames;
    } sounds[] = {{"S1.wav", 345 * 1'012}, {"Eat2.wav", 38'400}, {"Take2.wav", 82'176}};
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.key);
        const auto stored = LookupResource(sound.key);
        ASSERT_TRUE(stored.has_value());
        const auto decoded = DecodeWave(stored->bytes.get());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->Frames(), sound.frames);
        EXPECT_EQ(decoded->samples.size(), sound.frames * kDecodedChannels);
    }
}

TEST(WaveDecoder, BytesThatAreNoSoundAreRefused) {
    const auto truncated = LookupResource("Take2.wav");
    ASSERT_TRUE(truncated.has_value());
    const std::string header(truncated->Contents().substr(0, 40));
    for (const std::string& bytes : {std::string("not a sound at all"), header}) {
        GBytesPtr data(g_bytes_new(bytes.data(), bytes.size()));
        EXPECT_FALSE(DecodeWave(data.get()).has_value()) << bytes.size() << " bytes";
    }
    EXPECT_FALSE(DecodeWave(nullptr).has_value());
    const auto page = LookupResource("130");
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(DecodeWave(page->bytes.get()).has_value());
}

} // namespace
} // namespace marrowbay
