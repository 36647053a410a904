// SPDX-License-Identifier: MIT
// The pixels the X server is asked to paint against the pixels that really change on the screen.
//
//   marrowbay-bench-damage SECONDS
//
// Watches the whole screen's damage (X Damage, every rectangle as it is reported) for SECONDS and
// keeps a copy of the screen: each damaged rectangle is read back and compared with the copy.
// Prints, per second,
//   painted <pixels> changed <pixels> rectangles <rectangles>
// An engine that repaints a dirty region's bounding box paints far more than changes; the ratio of
// the two is what a leaner repaint could save. Reading back costs the X server time of its own, so
// the bench runs this apart from its CPU figures.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

// The screen as last read back, one 32-bit pixel per point.
class ScreenCopy {
  public:
    ScreenCopy(Display* display, Window root, int width, int height)
        : display_(display), root_(root), width_(width), height_(height),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Read(0, 0, width, height);
    }

    // Reads the rectangle back; returns how many of its pixels differ from the copy.
    long Read(int x, int y, int w, int h) {
        if (x < 0) {
            w += x;
            x = 0;
        }
        if (y < 0) {
            h += y;
            y = 0;
        }
        w = std::min(w, width_ - x);
        h = std::min(h, height_ - y);
        if (w <= 0 || h <= 0) {
            return 0;
        }
        ImagePtr image(XGetImage(display_, root_, x, y, static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), AllPlanes, ZPixmap));
        if (!image) {
            return 0;
        }
        long changed = 0;
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                const unsigned long pixel = XGetPixel(image.get(), column, row);
                unsigned long& kept =
                    pixels_[static_cast<size_t>(y + row) * static_cast<size_t>(width_) +
                            static_cast<size_t>(x + column)];
                if (kept != pixel) {
                    kept = pixel;
                    ++changed;
                }
            }
        }
        return changed;
    }

  private:
    Display* display_;
    Window root_;
    int width_;
    int height_;
    std::vector<unsigned long> pixels_;
};

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc == 2 ? std::atof(argv[1]) : 0.0;
    if (seconds <= 0.0) {
        std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "marrowbay-bench-damage: no X display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display.get(), &eventBase, &errorBase)) {
        std::fprintf(stderr, "marrowbay-bench-damage: the X server has no Damage extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    XGetWindowAttributes(display.get(), root, &attributes);
    ScreenCopy screen(display.get(), root, attributes.width, attributes.height);
    const Damage damage = XDamageCreate(display.get(), root, XDamageReportRawRectangles);

    long painted = 0;
    long changed = 0;
    long rectangles = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    pollfd watched{ConnectionNumber(display.get()), POLLIN, 0};
    for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
        if (XPending(display.get()) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
            poll(&watched, 1, static_cast<int>(left.count()) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type != eventBase + XDamageNotify) {
            continue;
        }
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        painted += static_cast<long>(notify.area.width) * notify.area.height;
        ++rectangles;
        changed += screen.Read(notify.area.x, notify.area.y, notify.area.width, notify.area.height);
    }
    XDamageDestroy(display.get(), damage);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("painted %.0f changed %.0f rectangles %.1f\n", painted / elapsed, changed / elapsed,
                rectangles / elapsed);
    return 0;
}
