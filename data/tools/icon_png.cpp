// SPDX-License-Identifier: MIT
// marrowbay-icon-png ICON SIZE OUTPUT: writes the SIZE x SIZE PNG of the desktop's icon theme from
// the program's icon file. A size the icon file holds is its own image; any other is its largest
// image enlarged pixel by pixel (nearest neighbour), so the pixel art stays crisp.
// marrowbay-icon-png ICON scalable OUTPUT.svg: the theme's scalable icon, the largest image as
// squares of colour.

#include "data/tools/app_icon.h"
#include "framework/gobject_ptr.h"

#include <cstdio>
#include <cstdlib>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using marrowbay::adopt;
using marrowbay::GCharPtr;
using marrowbay::GErrorOut;
using marrowbay::GObjectPtr;
namespace icon = marrowbay::icon;

int Fail(const std::string& message) {
    std::fprintf(stderr, "marrowbay-icon-png: %s\n", message.c_str());
    return 1;
}

// Decodes one image of the icon file; nullopt with a message when the decoder refuses it.
std::optional<icon::RgbaImage> Decode(std::span<const std::uint8_t> file,
                                      const icon::IcoEntry& entry, std::string* error) {
    const std::vector<std::uint8_t> single = icon::SingleImageIco(file, entry);
    GErrorOut gerror;
    auto loader = adopt(gdk_pixbuf_loader_new_with_type("ico", gerror));
    if (!loader) {
        *error = gerror.message();
        return std::nullopt;
    }
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), single.data(), single.size(), gerror);
    // The loader is closed in any case; the first error is the one worth reporting.
    const bool closed =
        gdk_pixbuf_loader_close(loader.get(), written ? static_cast<GError**>(gerror) : nullptr);
    if (!written || !closed) {
        *error = gerror.message();
        return std::nullopt;
    }
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (decoded == nullptr || gdk_pixbuf_get_width(decoded) != entry.width ||
        gdk_pixbuf_get_height(decoded) != entry.height) {
        *error = "the " + std::to_string(entry.width) + "x" + std::to_string(entry.height) +
                 " image decodes to another size";
        return std::nullopt;
    }
    // Icon images carry their transparency mask; an image without one is opaque.
    auto rgba = adopt(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
    icon::RgbaImage image{entry.width, entry.height, {}};
    const int stride = gdk_pixbuf_get_rowstride(rgba.get());
    const guchar* pixels = gdk_pixbuf_get_pixels(rgba.get());
    for (int y = 0; y < image.height; ++y) {
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        image.pixels.insert(image.pixels.end(), row, row + image.width * 4);
    }
    return image;
}

bool WritePng(const icon::RgbaImage& image, const char* path, std::string* error) {
    const marrowbay::GBytesPtr bytes(g_bytes_new(image.pixels.data(), image.pixels.size()));
    auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                  image.width, image.height, image.width * 4));
    GErrorOut gerror;
    if (!gdk_pixbuf_save(pixbuf.get(), path, "png", gerror, nullptr)) {
        *error = gerror.message();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Fail("usage: marrowbay-icon-png ICON SIZE|scalable OUTPUT");
    }
    const bool scalable = std::string_view(argv[2]) == "scalable";
    char* end = nullptr;
    const long size = scalable ? 0 : std::strtol(argv[2], &end, 10);
    if (!scalable && (end == argv[2] || *end != '\0' || size < 1 || size > 1024)) {
        return Fail(std::string("size must be \"scalable\" or a number of pixels from 1 to 1024, "
                                "not \"") +
                    argv[2] + "\"");
    }
    gchar* contents = nullptr;
    gsize length = 0;
    GErrorOut gerror;
    if (!g_file_get_contents(argv[1], &contents, &length, gerror)) {
        return Fail(gerror.message());
    }
    GCharPtr owned(contents);
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(contents),
                                             length);
    std::string error;
    const auto entries = icon::ReadIcoDirectory(file, &error);
    if (!entries) {
        return Fail(std::string(argv[1]) + ": " + error);
    }
    const icon::IcoEntry* own = icon::FindSquare(*entries, static_cast<int>(size));
    const icon::IcoEntry* source = own ? own : icon::FindLargest(*entries);
    auto image = Decode(file, *source, &error);
    if (!image) {
        return Fail(std::string(argv[1]) + ": " + error);
    }
    if (scalable) {
        const std::string svg = icon::PixelArtSvg(*image);
        if (!g_file_set_contents(argv[3], svg.data(), static_cast<gssize>(svg.size()), gerror)) {
            return Fail(gerror.message());
        }
        return 0;
    }
    if (!own) {
        *image = icon::ScaleNearest(*image, static_cast<int>(size), static_cast<int>(size));
    }
    if (!WritePng(*image, argv[3], &error)) {
        return Fail(std::string(argv[3]) + ": " + error);
    }
    return 0;
}
