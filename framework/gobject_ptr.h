// SPDX-License-Identifier: MIT

#pragma once

// Owning handles for GLib and GTK objects, so that every reference we take is released exactly
// once.

#include <glib-object.h>
#include <glib.h>
#include <memory>
#include <utility>

namespace marrowbay {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// A full reference to a GObject (a WebKitWebView we created, a GdkPixbuf, a GFile ...).
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes ownership of a reference that a *_new() or similar call returned to us.
template <typename T> GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

// Takes ownership of a new object that may come with a floating reference (a GtkWidget from
// gtk_*_new(), a WebKitWebView): the reference is made full, so containers only add their own.
template <typename T> GObjectPtr<T> adoptSink(T* object) {
    return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
}

// Takes a reference of our own to an object owned elsewhere.
template <typename T> GObjectPtr<T> retain(T* object) {
    return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};

// A string or block the GLib allocator gave us (g_strdup, g_file_get_contents ...).
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesDeleter {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

struct GKeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

// Anything else that is freed by one plain call: OwnedPtr<PangoAttrList, pango_attr_list_unref>.
template <auto Free> struct FreeWith {
    template <typename T> void operator()(T* object) const { Free(object); }
};
template <typename T, auto Free> using OwnedPtr = std::unique_ptr<T, FreeWith<Free>>;

// Fills a GError** out-parameter and owns what it receives.
class GErrorOut {
  public:
    operator GError**() { return &error_; }
    GErrorPtr take() { return GErrorPtr(std::exchange(error_, nullptr)); }
    const char* message() const { return error_ ? error_->message : ""; }
    explicit operator bool() const { return error_ != nullptr; }
    ~GErrorOut() {
        if (error_) {
            g_error_free(error_);
        }
    }

  private:
    GError* error_ = nullptr;
};

} // namespace marrowbay
