// SPDX-License-Identifier: MIT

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
    // No error is asked for; a failed load gives null, as a missing entry does.
    return adopt(gdk_pixbuf_new_from_resource(path.c_str(), nullptr));
}

} // namespace

GObjectPtr<GdkPixbuf> LoadIconImage(unsigned id) {
    const ResourceSet& resources = AfxGetApp()->Resources();
    return LoadFile(resources, resources.FindIcon(id));
}

GObjectPtr<GdkPixbuf> LoadBitmapImage(unsigned id) {
    const ResourceSet& resources = AfxGetApp()->Resources();
    return LoadFile(resources, resources.FindBitmap(id));
}

} // namespace marrowbay
