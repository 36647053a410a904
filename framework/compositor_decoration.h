// SPDX-License-Identifier: MIT

#pragma once

// Who draws a top-level window's caption on Wayland, asked of the compositor in the protocol made
// for that question (xdg-decoration). Some compositors honour a window's own caption (KWin), some
// keep theirs on some windows whatever the window asks (sway on a tiled window); each answers
// which it does, and answers again when that changes. A compositor without the protocol (mutter,
// GNOME Shell, weston) draws no caption round a window: the window's own stays.
//
// GTK 3 keeps the window's Wayland role (its xdg_toplevel) to itself, and the question must be
// asked before the window's first picture, in the moment GTK makes that role as it shows the
// window. So the program takes note of every toplevel GDK makes (wl_proxy_add_listener, which GDK
// calls on it at once with the GdkWindow as its data, is interposed here and forwarded) and asks
// for the windows it follows.

#include <functional>
#include <gtk/gtk.h>
#include <memory>

struct zxdg_toplevel_decoration_v1;
struct wl_proxy;

namespace marrowbay {

class CompositorDecoration {
  public:
    // Told whether the compositor draws the caption: when the window is shown, then at each change.
    using ModeChanged = std::function<void(bool compositorDraws)>;

    // For a window that draws its own caption and is not shown yet: asks the compositor to leave
    // the caption to the window, each time it is shown. Nothing (and never a call) where the
    // display is not Wayland or the compositor does not speak the protocol.
    static std::unique_ptr<CompositorDecoration> Follow(GtkWindow* window, ModeChanged changed);

    CompositorDecoration(GtkWindow* window, ModeChanged changed);
    CompositorDecoration(const CompositorDecoration&) = delete;
    CompositorDecoration& operator=(const CompositorDecoration&) = delete;
    // To be destroyed before the window is hidden or destroyed: the compositor requires the
    // question withdrawn before the window's role goes.
    ~CompositorDecoration();

    // GDK has made a toplevel for one of the program's windows (its data, a GdkWindow).
    static void NoteToplevel(wl_proxy* toplevel, void* data);

  private:
    struct DecorationDestroy {
        void operator()(zxdg_toplevel_decoration_v1* decoration) const;
    };
    void Ask(wl_proxy* toplevel);
    static void OnConfigure(void* self, zxdg_toplevel_decoration_v1*, unsigned mode);

    GtkWindow* window_;
    ModeChanged changed_;
    std::unique_ptr<zxdg_toplevel_decoration_v1, DecorationDestroy> decoration_;
};

} // namespace marrowbay
