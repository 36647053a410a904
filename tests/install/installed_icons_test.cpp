// SPDX-License-Identifier: MIT
// The installed icon theme pictures against icon 128 itself, read back with gdk-pixbuf's own PNG
// and ICO decoders. Arguments: the installed hicolor folder and the icon file.

#include "data/tools/app_icon.h"
#include "framework/gobject_ptr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// Both paths are set by main before the tests run and are only read afterwards.
std::string gHicolor;
std::string gIconFile;

constexpr const char* kAppId = "example.marrowbay.Marrowbay";

// A width of 0 stands for a picture that could not be loaded. Tests check the width before they
// call At.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba; // one value per pixel, 0xRRGGBBAA
    // Rows follow each other without padding and the range is not checked: At(3, 2) in a picture
    // 32 wide reads element 67.
    std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y * width + x)]; }
};

// Copies the pixels out, so the result does not depend on the pixbuf, which stays the caller's.
Picture FromPixbuf(GdkPixbuf* pixbuf) {
    Picture picture;
    if (pixbuf == nullptr) {
        return picture;
    }
    // Gives every picture four bytes per pixel, which the x * 4 below relies on. With FALSE no
    // colour is made transparent and the three zeros are ignored.
    auto rgba = adopt(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));
    picture.width = gdk_pixbuf_get_width(rgba.get());
    picture.height = gdk_pixbuf_get_height(rgba.get());
    // Rows may be padded, so each row start comes from the stride and not from width * 4.
    const int stride = gdk_pixbuf_get_rowstride(rgba.get());
    const guchar* pixels = gdk_pixbuf_get_pixels(rgba.get());
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const guchar* p = pixels + y * stride + x * 4;
            // Widened before shifting, since a red of 128 or more shifted by 24 would not fit a
            // signed int. Bytes 12 34 56 FF (hex) give 0x123456FF.
            picture.rgba.push_back(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                   std::uint32_t{p[2]} << 8 | p[3]);
        }
    }
    return picture;
}

Picture LoadFile(const std::string& path) {
    GErrorOut error;
    auto pixbuf = adopt(gdk_pixbuf_new_from_file(path.c_str(), error));
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failure the run goes
    // on with an empty picture.
    EXPECT_TRUE(pixbuf) << path << ": " << error.message();
    return FromPixbuf(pixbuf.get());
}

std::string InstalledPng(int size) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return gHicolor + "/" + folder + "/apps/" + kAppId + ".png";
}

// The icon file's image of this size, cut out so that the ICO decoder cannot pick another.
Picture IconImage(int size) {
    gchar* contents = nullptr;
    gsize length = 0;
    GErrorOut error;
    if (!g_file_get_contents(gIconFile.c_str(), &contents, &length, error)) {
        ADD_FAILURE() << error.message();
        return {};
    }
    // Frees the buffer on every return from here on. The span below only views it, so the owner
    // has to outlive the span.
    GCharPtr owned(contents);
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(contents),
                                             length);
    const auto entries = icon::ReadIcoDirectory(file, nullptr);
    const icon::IcoEntry* entry = entries ? icon::FindSquare(*entries, size) : nullptr;
    if (entry == nullptr) {
        ADD_FAILURE() << gIconFile << " has no " << size << "x" << size << " image";
        return {};
    }
    const auto single = icon::SingleImageIco(file, *entry);
    auto loader = adopt(gdk_pixbuf_loader_new_with_type("ico", nullptr));
    // Closing tells the loader that the data is complete, so the picture is fetched only after it
    // succeeds.
    const bool decoded =
        gdk_pixbuf_loader_write(loader.get(), single.data(), single.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    EXPECT_TRUE(decoded);
    // The loader keeps ownership of this pixbuf, so it is not adopted; its pixels are copied
    // before the loader goes.
    return decoded ? FromPixbuf(gdk_pixbuf_loader_get_pixbuf(loader.get())) : Picture{};
}

TEST(InstalledIcons, EverySizeIsASquarePngWithTransparency) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        GErrorOut error;
        auto pixbuf = adopt(gdk_pixbuf_new_from_file(InstalledPng(size).c_str(), error));
        ASSERT_TRUE(pixbuf) << InstalledPng(size) << ": " << error.message();
        // The format is recognised from the file's contents, so another format under a .png name
        // would be noticed. The format object belongs to the library, but its name is a new string
        // that has to be freed.
        GdkPixbufFormat* format =
            gdk_pixbuf_get_file_info(InstalledPng(size).c_str(), nullptr, nullptr);
        ASSERT_NE(format, nullptr);
        const GCharPtr name(gdk_pixbuf_format_get_name(format));
        EXPECT_STREQ(name.get(), "png") << size;
        EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), size);
        EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), size);
        // Asked of the loaded pixbuf directly, because FromPixbuf would add the missing alpha
        // channel and hide the difference.
        EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get())) << size;
    }
}

TEST(InstalledIcons, SmallSizesAreTheIconsOwnImages) {
    // The ICO decoder on its own takes the icon file's largest image, 32 x 32.
    const Picture largest = LoadFile(gIconFile);
    ASSERT_EQ(largest.width, 32);
    EXPECT_EQ(LoadFile(InstalledPng(32)).rgba, largest.rgba);

    const Picture small = IconImage(16);
    ASSERT_EQ(small.width, 16);
    EXPECT_EQ(LoadFile(InstalledPng(16)).rgba, small.rgba);
}

TEST(InstalledIcons, LargerSizesEnlargeThe32PixelImageWithoutBlending) {
    const Picture source = LoadFile(gIconFile);
    ASSERT_EQ(source.width, 32);
    for (int size : {48, 64, 128, 256}) {
        const Picture large = LoadFile(InstalledPng(size));
        ASSERT_EQ(large.width, size);
        // One flag per source pixel, set when some target pixel matches it, to show that no row or
        // column was skipped.
        std::vector<bool> used(source.rgba.size(), false);
        int blended = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The source pixels that this target pixel overlaps; it must be one of them.
                const int x0 = x * 32 / size;
                // The - 1 leaves out a source pixel that is merely touched: at size 64, column 0
                // ends at 31 / 64 = 0. At size 48, column 1 covers source columns 0 and 1, so
                // either is accepted and the rounding is left open.
                const int x1 = ((x + 1) * 32 - 1) / size;
                const int y0 = y * 32 / size;
                const int y1 = ((y + 1) * 32 - 1) / size;
                bool found = false;
                for (int sy = y0; sy <= y1 && !found; ++sy) {
                    for (int sx = x0; sx <= x1 && !found; ++sx) {
                        if (source.At(sx, sy) == large.At(x, y)) {
                            found = true;
                            // Among equal colours only the first match is marked. No source pixel
                            // is missed by that, because each has a target pixel lying wholly
                            // inside it: at size 48, columns 0 and 2 for source columns 0 and 1.
                            used[static_cast<std::size_t>(sy * 32 + sx)] = true;
                        }
                    }
                }
                blended += found ? 0 : 1;
            }
        }
        EXPECT_EQ(blended, 0) << size << ": pixels that are no pixel of the 32 x 32 image";
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0)
            << size << ": pixels of the 32 x 32 image that were dropped";
    }
}

// The scalable icon, drawn by the desktop's own SVG loader (librsvg) at whole multiples of the
// 32 x 32 image and at sizes between: every drawn pixel is a pixel of that image, unblended, and
// at a whole multiple each is drawn as its square.
TEST(InstalledIcons, ScalableIconIsThe32PixelImageCrispAtEverySize) {
    const std::string svg = gHicolor + "/scalable/apps/" + kAppId + ".svg";
    const Picture source = LoadFile(gIconFile);
    ASSERT_EQ(source.width, 32);
    for (int size : {32, 64, 96, 256, 512}) {
        GErrorOut error;
        auto pixbuf = adopt(gdk_pixbuf_new_from_file_at_size(svg.c_str(), size, size, error));
        ASSERT_TRUE(pixbuf) << svg << ": " << error.message();
        const Picture drawn = FromPixbuf(pixbuf.get());
        ASSERT_EQ(drawn.width, size);
        ASSERT_EQ(drawn.height, size);
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t want = source.At(x * 32 / size, y * 32 / size);
                const std::uint32_t got = drawn.At(x, y);
                // A transparent pixel's colour channels mean nothing.
                const bool same = (want & 0xff) == 0 ? (got & 0xff) == 0 : got == want;
                wrong += same ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << size << " x " << size
                            << ": pixels that are not the 32 x 32 image's pixel under them";
    }
}

} // namespace
} // namespace marrowbay::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own options out of argv, so just the program name and
    // the two paths may remain.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HICOLOR-FOLDER ICON-FILE\n", argv[0]);
        return 2;
    }
    marrowbay::testing::gHicolor = argv[1];
    marrowbay::testing::gIconFile = argv[2];
    return RUN_ALL_TESTS();
}
