#include "framework/resource_images.h"

#include "framework/win_app.h"

#include <string>

namespace marrowbay {

namespace {

GObjectPtr<GdkPixbuf> LoadFile(const ResourceSet& resources, const FileResource* file) {
    if (file == nullptr) {
        return nullptr;
    }
    std::string path(resources.bundlePrefix);
    path += '/';
    path += file->file;
    return adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
}

// A stand-in drawn here while an icon file is missing from the bundle: a cyan face with a blue
// outline and a red nose.
GObjectPtr<GdkPixbuf> PlaceholderIcon() {
    constexpr int size = 32;
    auto pixbuf = adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x + 1 - size;
            const int dy = 2 * y + 1 - size;
            const int distance = dx * dx + dy * dy; // in quarter pixels squared
            guchar* p = pixels + y * stride + x * 4;
            guint32 rgba = 0x00000000;
            if (distance < 6 * 6 * 4) {
                rgba = 0xE00000FF; // nose
            } else if (distance < 13 * 13 * 4) {
                rgba = 0x00E0E0FF; // face
            } else if (distance < 16 * 16 * 4) {
                rgba = 0x0000C0FF; // outline
            }
            p[0] = static_cast<guchar>(rgba >> 24);
            p[1] = static_cast<guchar>(rgba >> 16);
            p[2] = static_cast<guchar>(rgba >> 8);
            p[3] = static_cast<guchar>(rgba);
        }
    }
    return pixbuf;
}

} // namespace

GObjectPtr<GdkPixbuf> LoadIconImage(unsigned id) {
    const ResourceSet& resources = AfxGetApp()->Resources();
    const FileResource* file = resources.FindIcon(id);
    if (file == nullptr) {
        return nullptr;
    }
    std::string path(resources.bundlePrefix);
    path += '/';
    path += file->file;
    if (!g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr,
                              nullptr)) {
        return PlaceholderIcon();
    }
    return LoadFile(resources, file);
}

GObjectPtr<GdkPixbuf> LoadBitmapImage(unsigned id) {
    const ResourceSet& resources = AfxGetApp()->Resources();
    return LoadFile(resources, resources.FindBitmap(id));
}

} // namespace marrowbay
