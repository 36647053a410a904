// SPDX-License-Identifier: MIT

#include "framework/compositor_decoration.h"

#include "framework/gobject_ptr.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <gdk/gdkwayland.h>
#include <thread>
#include <vector>
#include <wayland-client.h>

namespace marrowbay {

namespace {

using EventQueue = OwnedPtr<wl_event_queue, wl_event_queue_destroy>;
using DisplayWrapper = OwnedPtr<wl_display, wl_proxy_wrapper_destroy>;
using Registry = OwnedPtr<wl_registry, wl_registry_destroy>;
using DecorationManager = OwnedPtr<zxdg_decoration_manager_v1, zxdg_decoration_manager_v1_destroy>;

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& manager = *static_cast<DecorationManager*>(data);
    if (!manager && std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
        manager.reset(static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1)));
    }
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

// The compositor's decoration manager, if it has one. Its globals are read on a queue of our own,
// so that none of GDK's events is dispatched meanwhile: one round trip, made once, before the
// first window is shown (as GDK makes its own when it opens the display). The manager's events,
// and those of everything made from it, then go to GDK's queue, which GDK dispatches from the
// main loop.
DecorationManager BindDecorationManager(wl_display* display) {
    EventQueue queue(wl_display_create_queue(display));
    DisplayWrapper wrapper(static_cast<wl_display*>(wl_proxy_create_wrapper(display)));
    if (!queue || !wrapper) {
        return {};
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper.get()), queue.get());
    Registry registry(wl_display_get_registry(wrapper.get()));
    DecorationManager manager;
    static const wl_registry_listener listener{.global = OnGlobal,
                                               .global_remove = OnGlobalRemoved};
    if (!registry || wl_registry_add_listener(registry.get(), &listener, &manager) != 0 ||
        wl_display_roundtrip_queue(display, queue.get()) < 0) {
        return {};
    }
    if (manager) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager.get()), nullptr);
    }
    return manager;
}

struct BoundManager {
    DecorationManager manager;
};

constexpr char kManagerKey[] = "marrowbay-decoration-manager";

void ForgetManager(GdkDisplay* display, gboolean, gpointer) {
    g_object_set_data(G_OBJECT(display), kManagerKey, nullptr);
}

// The display's decoration manager, asked for once; it goes when the display closes, before GDK
// lets go of the connection.
zxdg_decoration_manager_v1* ManagerOf(GdkDisplay* display) {
    if (auto* bound =
            static_cast<BoundManager*>(g_object_get_data(G_OBJECT(display), kManagerKey))) {
        return bound->manager.get();
    }
    auto bound = std::make_unique<BoundManager>(
        BoundManager{BindDecorationManager(gdk_wayland_display_get_wl_display(display))});
    zxdg_decoration_manager_v1* manager = bound->manager.get();
    g_object_set_data_full(G_OBJECT(display), kManagerKey, bound.release(),
                           [](gpointer data) { delete static_cast<BoundManager*>(data); });
    g_signal_connect(display, "closed", G_CALLBACK(ForgetManager), nullptr);
    return manager;
}

// The windows followed, all of the thread that runs GTK: GDK makes every toplevel there (other
// threads' Wayland objects are none of ours).
std::vector<CompositorDecoration*>& Followed() {
    static std::vector<CompositorDecoration*> followed;
    return followed;
}

std::thread::id& GtkThread() {
    static std::thread::id id;
    return id;
}

} // namespace

void CompositorDecoration::DecorationDestroy::operator()(
    zxdg_toplevel_decoration_v1* decoration) const {
    zxdg_toplevel_decoration_v1_destroy(decoration);
}

std::unique_ptr<CompositorDecoration> CompositorDecoration::Follow(GtkWindow* window,
                                                                   ModeChanged changed) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (!GDK_IS_WAYLAND_DISPLAY(display) || ManagerOf(display) == nullptr) {
        return nullptr;
    }
    GtkThread() = std::this_thread::get_id();
    return std::make_unique<CompositorDecoration>(window, std::move(changed));
}

CompositorDecoration::CompositorDecoration(GtkWindow* window, ModeChanged changed)
    : window_(window), changed_(std::move(changed)) {
    Followed().push_back(this);
}

CompositorDecoration::~CompositorDecoration() {
    std::erase(Followed(), this);
}

void CompositorDecoration::NoteToplevel(wl_proxy* toplevel, void* data) {
    if (std::strcmp(wl_proxy_get_class(toplevel), "xdg_toplevel") != 0 ||
        std::this_thread::get_id() != GtkThread()) {
        return;
    }
    for (CompositorDecoration* followed : Followed()) {
        if (data != nullptr && gtk_widget_get_window(GTK_WIDGET(followed->window_)) == data) {
            followed->Ask(toplevel);
        }
    }
}

void CompositorDecoration::Ask(wl_proxy* toplevel) {
    // A window shown again has a new role; the question about the former one goes with it.
    decoration_.reset();
    zxdg_decoration_manager_v1* manager = ManagerOf(gtk_widget_get_display(GTK_WIDGET(window_)));
    if (manager == nullptr) {
        return;
    }
    decoration_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(
        manager, reinterpret_cast<xdg_toplevel*>(toplevel)));
    static const zxdg_toplevel_decoration_v1_listener listener{.configure = OnConfigure};
    zxdg_toplevel_decoration_v1_add_listener(decoration_.get(), &listener, this);
    zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
}

void CompositorDecoration::OnConfigure(void* self, zxdg_toplevel_decoration_v1*, unsigned mode) {
    auto& followed = *static_cast<CompositorDecoration*>(self);
    followed.changed_(mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

} // namespace marrowbay

// GDK's toplevels pass through here on their way to the Wayland library, whose own function this
// program's definition stands in front of.
extern "C" int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
    static const auto forward = reinterpret_cast<decltype(&wl_proxy_add_listener)>(
        dlsym(RTLD_NEXT, "wl_proxy_add_listener"));
    if (forward == nullptr) {
        return -1;
    }
    const int added = forward(proxy, implementation, data);
    if (added == 0) {
        marrowbay::CompositorDecoration::NoteToplevel(proxy, data);
    }
    return added;
}
