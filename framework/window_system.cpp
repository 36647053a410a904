#include "framework/window_system.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace marrowbay {

bool IsX11Display(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
    return display != nullptr && GDK_IS_X11_DISPLAY(display);
#else
    return false;
#endif
}

void DrawNoCompositorDecorations(GdkWindow* window) {
#ifdef GDK_WINDOWING_WAYLAND
    if (window != nullptr && GDK_IS_WAYLAND_WINDOW(window)) {
        gdk_wayland_window_announce_csd(window);
    }
#else
    (void)window;
#endif
}

} // namespace marrowbay
