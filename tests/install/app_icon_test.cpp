// SPDX-License-Identifier: MIT

#include "data/tools/app_icon.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::icon {
namespace {

// The sizes are single bytes as the directory stores them, so 256 has to be given as 0. Nothing
// ties data to them: its length alone sets the size field and the later offsets.
struct FakeImage {
    std::uint8_t width;
    std::uint8_t height;
    std::uint16_t bitCount;
    std::vector<std::uint8_t> data;
};

// Appends the lowest byte first, whatever the byte order of the host: Put(out, 38, 4) adds 38, 0,
// 0, 0. Bits above the given number of bytes are dropped.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// An icon file laid out as the format has it: header, directory, then the images in order.
std::vector<std::uint8_t> IcoFile(const std::vector<FakeImage>& images) {
    std::vector<std::uint8_t> file;
    Put(file, 0, 2);
    Put(file, 1, 2);
    Put(file, static_cast<std::uint32_t>(images.size()), 2);
    // The first image starts after 6 header bytes and 16 bytes per entry. With two images that is
    // 38; if the first holds 5 bytes, the second starts at 43.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const FakeImage& image : images) {
        file.push_back(image.width);
        file.push_back(image.height);
        file.push_back(16); // colours
        file.push_back(0);
        Put(file, 1, 2); // planes
        Put(file, image.bitCount, 2);
        Put(file, static_cast<std::uint32_t>(image.data.size()), 4);
        Put(file, offset, 4);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    // The order must match the loop above, which summed the offsets in that order.
    for (const FakeImage& image : images) {
        file.insert(file.end(), image.data.begin(), image.data.end());
    }
    return file;
}

// Makes a file of 38 + 5 + 3 = 46 bytes. The damaged cases below count on these positions.
const std::vector<FakeImage> kTwoImages{{32, 32, 4, {1, 2, 3, 4, 5}}, {16, 16, 4, {6, 7, 8}}};

TEST(IcoDirectory, ListsEveryImageWithItsPlace) {
    const auto file = IcoFile({{32, 32, 4, {1, 2, 3, 4, 5}}, {0, 0, 32, {9}}});
    std::string error;
    const auto entries = ReadIcoDirectory(file, &error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].width, 32);
    EXPECT_EQ((*entries)[0].height, 32);
    EXPECT_EQ((*entries)[0].bitCount, 4);
    EXPECT_EQ((*entries)[0].size, 5u);
    EXPECT_EQ((*entries)[0].offset, 38u);
    EXPECT_EQ((*entries)[0].index, 0u);
    // A width or height of 0 in the directory means 256.
    EXPECT_EQ((*entries)[1].width, 256);
    EXPECT_EQ((*entries)[1].height, 256);
    EXPECT_EQ((*entries)[1].offset, 43u);
    EXPECT_EQ((*entries)[1].index, 1u);
}

TEST(IcoDirectory, RefusesWhatIsNoIconFileWithAMessage) {
    const auto good = IcoFile(kTwoImages);
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        auto copy = good;
        copy.at(at) = value;
        return copy;
    };
    // Overwrites a four-byte directory field in a copy, lowest byte first. Within an entry the
    // size lies at 8 and the offset at 12, hence 6 + 8 for the first image's size and 6 + 16 + 12
    // for the second image's offset.
    auto withWord = [&](std::size_t at, std::uint32_t value) {
        auto copy = good;
        for (std::size_t i = 0; i < 4; ++i) {
            copy.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return copy;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* message;
    };
    // Byte 30 falls in the second entry, which spans 22 to 37. Offset 46 is exactly the file's
    // length, so no byte of the image is left. 0xFFFFFFFF plus the size 3 would come out as 2 in
    // 32 bits.
    const std::vector<Case> cases{
        {"empty", {}, "not an icon file"},
        {"a cursor file", withByte(2, 2), "not an icon file"},
        {"no image", IcoFile({}), "holds no image"},
        {"cut inside the directory", {good.begin(), good.begin() + 30}, "ends inside"},
        {"cut inside the last image", {good.begin(), good.end() - 1}, "image 2 (16x16)"},
        {"image of no bytes", withWord(6 + 8, 0), "image 1 (32x32)"},
        {"offset past the end", withWord(6 + 16 + 12, 46), "image 2 (16x16)"},
        // Offset and size add up past 4 GiB: they must not wrap round to an end inside the file.
        {"offset wrapping round", withWord(6 + 16 + 12, 0xFFFFFFFF), "image 2 (16x16)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadIcoDirectory(c.file, &error)) << c.what;
        // Only a fragment has to appear, so the rest of the wording may change without breaking
        // the test.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(IcoDirectory, CutsOutOneImageAsAFileOfItsOwn) {
    const auto file = IcoFile(kTwoImages);
    const auto entries = ReadIcoDirectory(file, nullptr);
    ASSERT_TRUE(entries);
    // The result points into entries, which must therefore stay alive and unchanged while it is
    // used.
    const IcoEntry* small = FindSquare(*entries, 16);
    ASSERT_NE(small, nullptr);

    const auto single = SingleImageIco(file, *small);
    // Comparing whole files also covers the header and the rewritten place: the image moves from
    // offset 43 to 22, behind a directory of one entry.
    EXPECT_EQ(single, IcoFile({kTwoImages[1]}));
    const auto reread = ReadIcoDirectory(single, nullptr);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->size(), 1u);
    EXPECT_EQ((*reread)[0].width, 16);
    EXPECT_EQ((*reread)[0].bitCount, 4);
}

TEST(IcoDirectory, FindsSquareSizesAndTheLargest) {
    const auto file = IcoFile({{16, 16, 4, {1}}, {48, 32, 4, {2}}, {32, 32, 4, {3}}});
    const auto entries = ReadIcoDirectory(file, nullptr);
    ASSERT_TRUE(entries);
    // Addresses are compared, not values: the search has to return the element of the given list
    // itself.
    EXPECT_EQ(FindSquare(*entries, 32), &(*entries)[2]);
    EXPECT_EQ(FindSquare(*entries, 48), nullptr); // 48 x 32 is not square
    EXPECT_EQ(FindLargest(*entries), &(*entries)[1]);
    EXPECT_EQ(FindLargest({}), nullptr);
}

// A picture whose every pixel is its own number (in all four bytes), so a result shows which
// source pixel each target pixel took.
RgbaImage Numbered(int width, int height) {
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 4; ++c) {
            // A byte holds 256 different numbers, so a source must not have more pixels than that.
            // The largest one used here has 9.
            image.pixels.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return image;
}

// Reads the first byte of each pixel only, which is enough to name the source pixel because
// Numbered writes the same value to all four.
std::vector<int> SourcePixels(const RgbaImage& image) {
    std::vector<int> taken;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        taken.push_back(image.pixels[i]);
    }
    return taken;
}

TEST(ScaleNearest, TakesThePixelUnderEachCentre) {
    struct Case {
        int sourceWidth, sourceHeight, width, height;
        std::vector<int> taken;
    };
    // A centre on a border takes the higher pixel: from 4 columns to 2 the centres lie at 1.0 and
    // 3.0, giving 1 and 3. From 3 x 3 to one pixel the centre is (1.5, 1.5), so column 1 of row 1,
    // number 4.
    const std::vector<Case> cases{
        // Twice the size: every source pixel becomes a 2 x 2 block.
        {2, 2, 4, 4, {0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3}},
        // One and a half times: source columns 0, 1 and 1 (the middle centre sits on the border).
        {2, 1, 3, 1, {0, 1, 1}},
        {3, 3, 1, 1, {4}},
        {4, 1, 2, 1, {1, 3}},
        {1, 1, 3, 2, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RgbaImage scaled =
            ScaleNearest(Numbered(c.sourceWidth, c.sourceHeight), c.width, c.height);
        EXPECT_EQ(scaled.width, c.width);
        EXPECT_EQ(scaled.height, c.height);
        EXPECT_EQ(SourcePixels(scaled), c.taken)
            << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
    }
}

TEST(ScaleNearest, GivesAnEmptyPictureForImpossibleSizes) {
    RgbaImage shortOfPixels = Numbered(2, 2);
    // Leaves 15 bytes where 2 x 2 pixels need 16, so the stated size no longer matches the data.
    shortOfPixels.pixels.pop_back();
    const std::vector<std::pair<RgbaImage, int>> cases{
        {Numbered(2, 2), 0}, {Numbered(2, 2), -3}, {Numbered(0, 0), 4}, {shortOfPixels, 4}};
    for (const auto& [source, size] : cases) {
        const RgbaImage scaled = ScaleNearest(source, size, size);
        EXPECT_EQ(scaled.width, 0);
        EXPECT_EQ(scaled.height, 0);
        EXPECT_TRUE(scaled.pixels.empty());
    }
}

TEST(PixelArtSvg, EachPixelIsASquareAndRunsOfOneColourAreJoined) {
    // 3 x 2: a red run of two and a half-transparent blue; a transparent pixel and a green run.
    const RgbaImage image{3, 2, {255, 0, 0, 255, 255, 0,   0, 255, 0, 0,   255, 128, //
                                 9,   9, 9, 0,   0,   255, 0, 255, 0, 255, 0,   255}};
    EXPECT_EQ(PixelArtSvg(image),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\" "
              "viewBox=\"0 0 3 2\" shape-rendering=\"crispEdges\">\n"
              "<rect x=\"0\" y=\"0\" width=\"2\" height=\"1\" fill=\"#ff0000\"/>\n"
              "<rect x=\"2\" y=\"0\" width=\"1\" height=\"1\" fill=\"#0000ff\" "
              "fill-opacity=\"0.502\"/>\n"
              "<rect x=\"1\" y=\"1\" width=\"2\" height=\"1\" fill=\"#00ff00\"/>\n"
              "</svg>\n");
}

TEST(PixelArtSvg, AnImageWhosePixelsDoNotFitItsSizeGivesNothing) {
    EXPECT_EQ(PixelArtSvg(RgbaImage{2, 2, std::vector<std::uint8_t>(12, 0)}), "");
    EXPECT_EQ(PixelArtSvg(RgbaImage{0, 0, {}}), "");
}

} // namespace
} // namespace marrowbay::icon
