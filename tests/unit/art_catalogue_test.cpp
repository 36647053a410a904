// SPDX-License-Identifier: MIT
// The stored pictures and sounds, read back with real decoders (giflib, libsndfile, gdk-pixbuf)
// and held against the catalogue of the game: sizes, frames, timing, repeats, transparency,
// sound formats and lengths.
#include "pages/stored_pictures.h"
#include "pages/stored_sounds.h"
#include "resources/program_art_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace marrowbay;

// The environment variable wins over the path built in at compile time, so the tests do not depend
// on the working directory.
std::filesystem::path sourceRoot() {
    const char* dir = std::getenv("MARROWBAY_SOURCE_DIR");
    return dir ? dir : MARROWBAY_SOURCE_FALLBACK;
}

std::filesystem::path storedPath(const StoredName& stored) {
    return sourceRoot() / "pages" / stored.file;
}

// Says which frames must name a transparent colour. With FirstFrameOnly the later frames must have
// no control block at all, so their delay counts as 0.
enum class Transparency { EveryFrame, FirstFrameOnly, None };

struct PictureFacts {
    StoredName picture;
    int width, height;
    int frames;
    std::vector<int> delays;  // hundredths, one per frame; a single entry stands for all
    std::optional<int> loops; // NETSCAPE2.0 repeat count; none = no such block
    Transparency transparency;
    int boxWidth, boxHeight;    // the sprite's box on the page
    const StoredName* mirrorOf; // the right-facing picture this one mirrors, or nullptr
    bool fitsBox = true;        // false: part of the picture is meant to stay out of sight
};

const std::vector<PictureFacts> kPictures = {
    {kDogRightPicture, 36, 36, 6, {2}, 1000, Transparency::EveryFrame, 35, 35, nullptr},
    {kDogLeftPicture, 36, 36, 6, {2}, 1000, Transparency::EveryFrame, 35, 35, &kDogRightPicture},
    {kFishRightPicture, 46, 34, 16, {8}, 0, Transparency::EveryFrame, 45, 34, nullptr},
    {kFishLeftPicture, 46, 34, 16, {8}, 0, Transparency::EveryFrame, 45, 34, &kFishRightPicture},
    {kCatRightPicture, 85, 41, 19, {10}, 0, Transparency::EveryFrame, 80, 40, nullptr},
    {kCatLeftPicture, 85, 41, 19, {10}, 0, Transparency::EveryFrame, 80, 40, &kCatRightPicture},
    {kDinoRightPicture, 80, 30, 14, {25}, 0, Transparency::EveryFrame, 80, 30, nullptr},
    {kDinoLeftPicture, 80, 30, 14, {25}, 0, Transparency::EveryFrame, 80, 30, &kDinoRightPicture},
    {kBigDinoRightPicture, 120, 90, 12, {8}, 0, Transparency::EveryFrame, 120, 90, nullptr},
    {kBigDinoLeftPicture,
     122,
     92,
     12,
     {1},
     0,
     Transparency::EveryFrame,
     120,
     90,
     &kBigDinoRightPicture},
    {kThiefRightPicture, 54, 72, 5, {16}, 0, Transparency::EveryFrame, 54, 72, nullptr},
    {kThiefLeftPicture, 54, 72, 5, {16}, 0, Transparency::EveryFrame, 54, 72, &kThiefRightPicture},
    {kBerryPicture,
     73,
     48,
     10,
     {40, 20, 20, 40, 20, 40, 20, 40, 20, 20},
     0,
     Transparency::EveryFrame,
     73,
     48,
     nullptr},
    {kBananaPicture,
     57,
     57,
     6,
     {10, 0, 0, 0, 0, 0},
     0,
     Transparency::FirstFrameOnly,
     57,
     48,
     nullptr},
    {kHamburgerPicture,
     151,
     56,
     6,
     {35, 20, 20, 20, 20, 20},
     30146,
     Transparency::EveryFrame,
     73,
     48,
     nullptr,
     false},
    {kWallPicture, 100, 400, 1, {0}, std::nullopt, Transparency::None, 90, 400, nullptr},
    {kHousePicture, 144, 130, 1, {0}, std::nullopt, Transparency::EveryFrame, 144, 130, nullptr},
};

// Closing also frees the frames and colour maps, so references into them hold only as long as the
// GifPtr lives.
struct GifCloser {
    void operator()(GifFileType* g) const {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

GifPtr slurp(const StoredName& picture) {
    const std::string_view name = picture.file;
    int err = 0;
    GifPtr gif(DGifOpenFileName(storedPath(picture).c_str(), &err));
    if (!gif) {
        ADD_FAILURE() << name << ": giflib cannot open it: " << GifErrorString(err);
        return nullptr;
    }
    if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << name << ": giflib cannot decode it: " << GifErrorString(gif->Error);
        return nullptr;
    }
    return gif;
}

// The NETSCAPE2.0 repeat count stored before the first frame, if any.
std::optional<int> loopCount(const GifFileType* gif) {
    // Needs at least one decoded frame, which the caller makes sure of by checking ImageCount
    // first. giflib attaches the extension blocks it meets before an image to that image, so the
    // repeat block hangs on the first frame.
    const SavedImage& first = gif->SavedImages[0];
    // The name and the count are two neighbouring blocks, so the search looks at pairs and ends
    // one short of the last block.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = first.ExtensionBlocks[i];
        const ExtensionBlock& sub = first.ExtensionBlocks[i + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount >= 3 &&
            sub.Bytes[0] == 1) {
            // The count is 16 bits, low byte first. For hamburg.gif the bytes 194 and 117 give 194
            // + 117 * 256 = 30146.
            return sub.Bytes[1] | (sub.Bytes[2] << 8);
        }
    }
    return std::nullopt;
}

// Gives the frame's first control block that giflib can decode, which holds its delay and
// transparent colour; nullopt when there is none.
std::optional<GraphicsControlBlock> controlBlock(const SavedImage& image) {
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = image.ExtensionBlocks[i];
        if (b.Function == GRAPHICS_EXT_FUNC_CODE) {
            GraphicsControlBlock gcb;
            if (DGifExtensionToGCB(b.ByteCount, b.Bytes, &gcb) == GIF_OK) {
                return gcb;
            }
        }
    }
    return std::nullopt;
}

// Gives an index into the palette, not a colour. Rows are as long as the frame itself is wide, and
// the point must lie inside the frame.
int pixel(const SavedImage& image, int x, int y) {
    return image.RasterBits[y * image.ImageDesc.Width + x];
}

TEST(ArtCatalogue, PicturesMatchTheirRows) {
    for (const PictureFacts& facts : kPictures) {
        SCOPED_TRACE(facts.picture.file);
        const GifPtr gif = slurp(facts.picture);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->SWidth, facts.width);
        EXPECT_EQ(gif->SHeight, facts.height);
        ASSERT_EQ(gif->ImageCount, facts.frames);
        EXPECT_EQ(loopCount(gif.get()), facts.loops);

        for (int f = 0; f < gif->ImageCount; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const SavedImage& image = gif->SavedImages[f];
            const std::optional<GraphicsControlBlock> gcb = controlBlock(image);
            const int wantDelay =
                facts.delays[facts.delays.size() == 1 ? 0 : static_cast<std::size_t>(f)];
            const bool wantTransparent =
                facts.transparency == Transparency::EveryFrame ||
                (facts.transparency == Transparency::FirstFrameOnly && f == 0);
            if (facts.transparency == Transparency::FirstFrameOnly && f > 0) {
                EXPECT_FALSE(gcb) << "only the first frame carries a control block";
            } else if (wantDelay != 0 || wantTransparent) {
                ASSERT_TRUE(gcb);
            }
            EXPECT_EQ(gcb ? gcb->DelayTime : 0, wantDelay);
            const int key = gcb ? gcb->TransparentColor : NO_TRANSPARENT_COLOR;
            EXPECT_EQ(key != NO_TRANSPARENT_COLOR, wantTransparent);

            // Whatever falls outside the sprite's box would be cut off on the page, so the
            // figure keeps inside it; a box taller than the picture repeats its top row below.
            int outside = 0;
            int shown = 0;
            for (int y = 0; y < facts.height; ++y) {
                for (int x = 0; x < facts.width; ++x) {
                    const bool clear = key != NO_TRANSPARENT_COLOR && pixel(image, x, y) == key;
                    if (x >= facts.boxWidth || y >= facts.boxHeight) {
                        outside += clear ? 0 : 1;
                    } else {
                        shown += clear ? 0 : 1;
                    }
                }
            }
            if (facts.fitsBox && key != NO_TRANSPARENT_COLOR) {
                EXPECT_EQ(outside, 0) << "pixels beyond the part that shows";
            }
            EXPECT_GT(shown, facts.boxWidth * facts.boxHeight / 10) << "hardly anything to see";
        }
    }
}

TEST(ArtCatalogue, LeftFacingPicturesMirrorTheRightFacingOnes) {
    for (const PictureFacts& facts : kPictures) {
        if (!facts.mirrorOf) {
            continue;
        }
        SCOPED_TRACE(facts.picture.file);
        const GifPtr left = slurp(facts.picture);
        const GifPtr right = slurp(*facts.mirrorOf);
        ASSERT_TRUE(left && right);
        ASSERT_EQ(left->ImageCount, right->ImageCount);
        for (int f = 0; f < left->ImageCount; ++f) {
            const SavedImage& l = left->SavedImages[f];
            const SavedImage& r = right->SavedImages[f];
            const ColorMapObject* lm = left->SColorMap;
            const ColorMapObject* rm = right->SColorMap;
            int differ = 0;
            for (int y = 0; y < facts.boxHeight; ++y) {
                for (int x = 0; x < facts.boxWidth; ++x) {
                    const GifColorType a = lm->Colors[pixel(l, x, y)];
                    const GifColorType b = rm->Colors[pixel(r, facts.boxWidth - 1 - x, y)];
                    differ += (a.Red != b.Red || a.Green != b.Green || a.Blue != b.Blue) ? 1 : 0;
                }
            }
            EXPECT_EQ(differ, 0) << "frame " << f;
        }
    }
}

// A file that cannot be opened gives an empty vector; the size and chunk checks in the tests then
// report it.
std::vector<unsigned char> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Reads two bytes, low byte first, as 0 to 65535; a signed field needs a cast to short afterwards.
// The caller must know that both bytes are there.
int le16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
// Joins two 16-bit halves, the low one first: the bytes 18, 2, 0, 0 give 18 + 2 * 256 = 530.
long le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<long>(le16(b, at)) | (static_cast<long>(le16(b, at + 2)) << 16);
}

// Offset and size of each top-level chunk of a RIFF WAVE file, by tag.
std::map<std::string, std::pair<std::size_t, std::size_t>>
riffChunks(const std::vector<unsigned char>& b) {
    // Stays empty when the data is not RIFF WAVE. If a tag occurs twice, the later chunk is the
    // one kept.
    std::map<std::string, std::pair<std::size_t, std::size_t>> out;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return out;
    }
    // The first chunk starts after the 12 bytes of "RIFF", the size and "WAVE". A chunk cut off
    // within its own 8-byte head is not listed.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const auto size = static_cast<std::size_t>(le32(b, at + 4));
        out[std::string(reinterpret_cast<const char*>(b.data() + at), 4)] = {at + 8, size};
        // The stored size leaves out the 8-byte head, and an odd size is followed by a padding
        // byte. A chunk at 12 with 16 bytes has its content at 20, and the next one starts at 36.
        at += 8 + size + (size % 2);
    }
    return out;
}

struct SoundFacts {
    StoredName sound;
    int format; // libsndfile major | subtype
    int channels;
    long frames;
    double audibleSeconds; // the part the player hears before the music returns
};

const std::vector<SoundFacts> kSounds = {
    {kMusicFile, SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 349439, 15.8},
    {kEatSoundFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 38400, 0.70},
    {kAwardSoundFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 82176, 2.50},
};

// Each stored file has exactly one row of facts.
template <class Rows, class Stored, class Member>
void expectOneRowEach(const Rows& rows, const Stored& stored, Member member) {
    EXPECT_EQ(std::size(rows), std::size(stored)) << "a row for no stored file";
    for (const StoredName& name : stored) {
        EXPECT_EQ(std::count_if(std::begin(rows), std::end(rows),
                                [&](const auto& row) { return row.*member == name; }),
                  1)
            << name.file;
    }
}

TEST(ArtCatalogue, EveryStoredFileHasOneRow) {
    expectOneRowEach(kPictures, kStoredPictureFiles, &PictureFacts::picture);
    expectOneRowEach(kSounds, kStoredSoundFiles, &SoundFacts::sound);
}

TEST(ArtCatalogue, SoundsMatchTheirRows) {
    for (const SoundFacts& facts : kSounds) {
        SCOPED_TRACE(facts.sound.file);
        const std::filesystem::path path = storedPath(facts.sound);
        SF_INFO info{};
        SNDFILE* snd = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(snd, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.format, facts.format);
        EXPECT_EQ(info.channels, facts.channels);
        EXPECT_EQ(info.samplerate, 22050);

        std::vector<short> pcm(static_cast<std::size_t>(info.frames * info.channels));
        const sf_count_t got = sf_readf_short(snd, pcm.data(), info.frames);
        sf_close(snd);
        EXPECT_EQ(got, info.frames);

        const std::vector<unsigned char> bytes = readAll(path);
        const auto chunks = riffChunks(bytes);
        ASSERT_TRUE(chunks.contains("fmt ") && chunks.contains("data"));
        const auto [fmt, fmtSize] = chunks.at("fmt ");
        const auto [data, dataSize] = chunks.at("data");
        // Nothing may follow the sound data: GStreamer's WAVE parser fails on a trailing byte.
        EXPECT_EQ(data + dataSize, bytes.size());
        if ((facts.format & SF_FORMAT_SUBMASK) == SF_FORMAT_MS_ADPCM) {
            // The length of a compressed sound is the fact chunk's frame count; the data holds
            // whole blocks of 1,012 frames and a last, shorter block for the rest.
            ASSERT_TRUE(chunks.contains("fact"));
            EXPECT_EQ(le32(bytes, chunks.at("fact").first), facts.frames);
            ASSERT_GE(fmtSize, 50u);
            EXPECT_EQ(le16(bytes, fmt), 2);
            EXPECT_EQ(le16(bytes, fmt + 12), 1024) << "block align";
            EXPECT_EQ(le16(bytes, fmt + 14), 4) << "bits a sample";
            EXPECT_EQ(le16(bytes, fmt + 18), 1012) << "frames a block";
            ASSERT_EQ(le16(bytes, fmt + 20), 7);
            const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                            {240, 0}, {460, -208}, {392, -232}};
            for (std::size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(static_cast<short>(le16(bytes, fmt + 22 + 4 * i)), coefficients[i][0]);
                EXPECT_EQ(static_cast<short>(le16(bytes, fmt + 24 + 4 * i)), coefficients[i][1]);
            }
            const long whole = facts.frames / 1012;
            const long rest = facts.frames % 1012;
            const long lastBlock = rest ? 7 * 2 + (rest - 2) * 2 * 4 / 8 : 0;
            EXPECT_EQ(static_cast<long>(dataSize), whole * 1024 + lastBlock);
            // libsndfile decodes the whole blocks.
            EXPECT_EQ(info.frames, whole * 1012);
        } else {
            EXPECT_EQ(info.frames, facts.frames);
            EXPECT_EQ(static_cast<long>(dataSize), facts.frames * 2 * facts.channels);
        }

        // Loud enough in the part that is heard, and never clipped.
        const auto heard = static_cast<std::size_t>(facts.audibleSeconds * 22050) *
                           static_cast<std::size_t>(info.channels);
        double energy = 0;
        int peak = 0;
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const int v = pcm[i];
            peak = std::max(peak, std::abs(v));
            if (i < heard) {
                energy += static_cast<double>(v) * v;
            }
        }
        const double rms = std::sqrt(energy / static_cast<double>(std::min(heard, pcm.size())));
        EXPECT_GT(rms, 1500.0) << "too quiet where it is heard";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST(ArtCatalogue, MusicRepeatsWithoutAClick) {
    const std::filesystem::path path = sourceRoot() / "pages" / "sounds" / "s1.wav";
    SF_INFO info{};
    SNDFILE* snd = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(snd, nullptr);
    ASSERT_EQ(info.channels, 2);
    std::vector<short> pcm(static_cast<std::size_t>(info.frames * 2));
    ASSERT_EQ(sf_readf_short(snd, pcm.data(), info.frames), info.frames);
    sf_close(snd);
    // The step from the last frame back to the first is no larger than the steps that the
    // tune takes anyway. (libsndfile stops after the last whole block; the tune is quiet
    // there and at its very end alike, so a player that plays the short block sounds the same.)
    std::vector<int> steps;
    // The samples of left and right alternate, so the previous sample of the same channel is two
    // places back.
    for (std::size_t i = 2; i < pcm.size(); ++i) {
        steps.push_back(std::abs(pcm[i] - pcm[i - 2]));
    }
    std::sort(steps.begin(), steps.end());
    // The step that 99 in 100 do not exceed. Taking the largest step instead would let one loud
    // jump in the tune excuse a click at the seam.
    const int usual = steps[steps.size() * 99 / 100];
    const std::size_t n = pcm.size();
    // The last frame is at n - 2 for the left and n - 1 for the right channel, so each side is
    // compared with its own start.
    EXPECT_LE(std::abs(pcm[0] - pcm[n - 2]), usual);
    EXPECT_LE(std::abs(pcm[1] - pcm[n - 1]), usual);
}

TEST(ArtCatalogue, IconAndSplashBitmap) {
    // Icon 128: a 32 x 32 and a 16 x 16 image, 16 colours each.
    const std::filesystem::path ico = sourceRoot() / "resources" / kIconFile;
    const std::vector<unsigned char> icon = readAll(ico);
    ASSERT_GE(icon.size(), 6u + 2 * 16);
    EXPECT_EQ(le16(icon, 2), 1); // an icon, not a cursor
    ASSERT_EQ(le16(icon, 4), 2);
    const int sizes[2] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        EXPECT_EQ(icon[entry], sizes[i]);
        EXPECT_EQ(icon[entry + 1], sizes[i]);
        EXPECT_EQ(icon[entry + 2], 16);
        EXPECT_EQ(le16(icon, entry + 6), 4);
        const auto header = static_cast<std::size_t>(le32(icon, entry + 12));
        ASSERT_LT(header + 40, icon.size());
        EXPECT_EQ(le16(icon, header + 14), 4) << "bits a pixel";
    }
    GError* error = nullptr;
    GdkPixbuf* big = gdk_pixbuf_new_from_file(ico.c_str(), &error);
    ASSERT_NE(big, nullptr) << (error ? error->message : "");
    EXPECT_EQ(gdk_pixbuf_get_width(big), 32);
    EXPECT_EQ(gdk_pixbuf_get_height(big), 32);
    g_object_unref(big);

    // Bitmap 102: 530 x 330, 4 bits a pixel, uncompressed; white text on black.
    const std::filesystem::path bmp = sourceRoot() / "resources" / kSplashFile;
    const std::vector<unsigned char> head = readAll(bmp);
    ASSERT_GE(head.size(), 54u);
    EXPECT_EQ(head[0], 'B');
    EXPECT_EQ(head[1], 'M');
    EXPECT_EQ(le32(head, 18), 530);
    EXPECT_EQ(le32(head, 22), 330);
    EXPECT_EQ(le16(head, 28), 4);
    EXPECT_EQ(le32(head, 30), 0) << "BI_RGB";
    GdkPixbuf* splash = gdk_pixbuf_new_from_file(bmp.c_str(), &error);
    ASSERT_NE(splash, nullptr) << (error ? error->message : "");
    ASSERT_EQ(gdk_pixbuf_get_width(splash), 530);
    ASSERT_EQ(gdk_pixbuf_get_height(splash), 330);
    const int stride = gdk_pixbuf_get_rowstride(splash);
    const int channels = gdk_pixbuf_get_n_channels(splash);
    const guchar* px = gdk_pixbuf_read_pixels(splash);
    long white = 0, black = 0, other = 0;
    for (int y = 0; y < 330; ++y) {
        for (int x = 0; x < 530; ++x) {
            const guchar* p = px + y * stride + x * channels;
            const int sum = p[0] + p[1] + p[2];
            (sum == 0 ? black : sum == 3 * 255 ? white : other)++;
        }
    }
    g_object_unref(splash);
    EXPECT_EQ(other, 0);
    EXPECT_GT(black, white * 4) << "a black ground";
    EXPECT_GT(white, 530 * 330 / 100) << "text to read";
}

} // namespace
