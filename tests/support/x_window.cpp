// SPDX-License-Identifier: MIT

#include "tests/support/x_window.h"

#include "tests/support/process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <memory>

namespace marrowbay::testing {

namespace {

// A unique_ptr calls its deleter for a non-null pointer only, so a connection that failed to open
// does not reach XCloseDisplay.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows of the program (the splash screen, a closing menu) may vanish between listing and
// reading them; such a request then fails on its own instead of ending the test through Xlib's
// default handler.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The display is the one named by the environment, and the result is null when it cannot be
// reached, so callers check it. The error handler belongs to the whole process and stays in place
// after the connection closes.
DisplayPtr OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return DisplayPtr(XOpenDisplay(nullptr));
}

} // namespace

bool WaitForWindowManager() {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return false;
    }
    const Atom check = XInternAtom(display.get(), "_NET_SUPPORTING_WM_CHECK", False);
    return WaitUntil([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool claimed =
            XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), check, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            count == 1;
        if (data != nullptr) {
            XFree(data);
        }
        return claimed;
    });
}

unsigned long FindWindowNamed(const std::string& title) {
    // Regular expression: the title exactly.
    std::string pattern = "^";
    for (char c : title) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    pattern += '$';
    // xdotool gives up when a window goes away while it looks (a window of an earlier run being
    // torn down); then it looks again.
    unsigned long found = 0;
    WaitUntil(
        [&] {
            const auto out =
                RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", pattern});
            found = out ? std::strtoul(out->c_str(), nullptr, 10) : 0;
            return out.has_value();
        },
        {.interval = 50ms});
    return found;
}

// Reads _NET_WM_NAME as UTF8_STRING and nothing else: a window that has just the older WM_NAME
// gives an empty title, the same as a window that is gone.
std::string WindowTitle(unsigned long window) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return {};
    }
    const Atom netName = XInternAtom(display.get(), "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display.get(), "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in units of 32 bits, so 1024 lets through up to 4096 bytes of title, while
    // count comes back in bytes.
    if (XGetWindowProperty(display.get(), window, netName, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return title;
}

namespace {

// Depth first, a window before its children. A window with both properties adds two entries, and
// equal titles are kept.
void CollectTitles(Display* display, Window window, std::vector<std::string>& titles) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    for (const Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Any type is accepted because WM_NAME may be in another encoding than UTF-8; the bytes
        // are stored as they come. Format 8 keeps out properties that are not made of bytes.
        if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 8) {
            titles.emplace_back(reinterpret_cast<char*>(data), count);
        }
        if (data != nullptr) {
            XFree(data);
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Zero means the window is gone, and its branch is left out. A window without children leaves
    // the pointer null, hence the check before XFree.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            CollectTitles(display, children[i], titles);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

} // namespace

std::vector<std::string> AllWindowTitles() {
    std::vector<std::string> titles;
    DisplayPtr display = OpenDisplay();
    if (display) {
        CollectTitles(display.get(), DefaultRootWindow(display.get()), titles);
    }
    return titles;
}

namespace {

// The items of a window property in 32-bit format (Xlib hands them over as longs); none when the
// property is missing or of another type.
std::vector<long> PropertyItems(Display* display, unsigned long window, const std::string& property,
                                Atom wanted) {
    std::vector<long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, property.c_str(), False);
    // When the type differs from the wanted one the server still reports Success, with zero items,
    // so the result is empty. At most 1024 items are read.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, wanted, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

} // namespace

std::vector<std::string> AtomNames(unsigned long window, const std::string& property) {
    std::vector<std::string> names;
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return names;
    }
    for (long atom : PropertyItems(display.get(), window, property, XA_ATOM)) {
        char* atomName = XGetAtomName(display.get(), static_cast<Atom>(atom));
        // An atom without a name becomes an empty string, so the names keep the positions of the
        // property's items.
        names.emplace_back(atomName ? atomName : "");
        if (atomName != nullptr) {
            XFree(atomName);
        }
    }
    return names;
}

std::vector<long> PropertyNumbers(unsigned long window, const std::string& property) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return {};
    }
    // Any type will do here, so window ids and atoms come back as bare numbers too.
    return PropertyItems(display.get(), window, property, AnyPropertyType);
}

namespace {

void CollectShown(Display* display, Window window, std::vector<ShownWindow>& shown) {
    XWindowAttributes attributes{};
    // Viewable means mapped with all its ancestors mapped, so nothing below a window that fails
    // this can be on the screen and the whole branch can go.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return;
    }
    const std::vector<long> types = PropertyItems(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // A window without a type is not listed, but its children are still visited: that is how a
    // program's window inside a window manager's frame is reached.
    if (!types.empty()) {
        ShownWindow entry;
        entry.id = window;
        for (long atom : types) {
            char* name = XGetAtomName(display, static_cast<Atom>(atom));
            entry.types.emplace_back(name ? name : "");
            if (name != nullptr) {
                XFree(name);
            }
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0,
                               1024, False, XInternAtom(display, "UTF8_STRING", False), &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            entry.title.assign(reinterpret_cast<char*>(data), count);
        }
        if (data != nullptr) {
            XFree(data);
        }
        shown.push_back(std::move(entry));
    }
    // Children come bottom to top, and each above its parent.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    // Visiting a window before its children and these in stacking order gives the painting order:
    // a root holding A, with child A1, and then B is listed as A, A1, B.
    for (unsigned int i = 0; i < count; ++i) {
        CollectShown(display, children[i], shown);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

} // namespace

std::vector<ShownWindow> ShownWindowsBottomUp() {
    std::vector<ShownWindow> shown;
    if (DisplayPtr display = OpenDisplay()) {
        // While the grab lasts the server holds back other connections, new ones included.
        // CollectShown must therefore use this display alone; calling AtomNames or WindowTitle in
        // there would open a second connection and wait forever.
        XGrabServer(display.get()); // one picture of the screen, not one that changes meanwhile
        CollectShown(display.get(), DefaultRootWindow(display.get()), shown);
        XUngrabServer(display.get());
    }
    return shown;
}

std::vector<unsigned long> ManagedWindowsBottomUp() {
    std::vector<unsigned long> stacking;
    if (DisplayPtr display = OpenDisplay()) {
        for (long id : PropertyItems(display.get(), DefaultRootWindow(display.get()),
                                     "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
            stacking.push_back(static_cast<unsigned long>(id));
        }
    }
    return stacking;
}

// On failure the area keeps zero size, so Contains is false for every point. At may be asked only
// for points that Contains accepts.
ScreenImage CaptureScreen(const std::optional<ScreenArea>& part) {
    ScreenImage screen;
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return screen;
    }
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), root, &attributes) == 0) {
        return screen;
    }
    // Only the part that lies on the screen.
    ScreenArea area{0, 0, attributes.width, attributes.height};
    if (part) {
        // XGetImage refuses a rectangle that reaches past the root window, so the part is clipped
        // first. On an 800 x 600 screen {-10, 20, 50, 30} gives left 0, top 20, right 40, bottom
        // 50, and so the area {0, 20, 40, 30}.
        const int left = std::max(part->x, 0);
        const int top = std::max(part->y, 0);
        const int right = std::min(part->x + part->width, attributes.width);
        const int bottom = std::min(part->y + part->height, attributes.height);
        if (right <= left || bottom <= top) {
            return screen;
        }
        area = {left, top, right - left, bottom - top};
    }
    XImage* image =
        XGetImage(display.get(), root, area.x, area.y, static_cast<unsigned>(area.width),
                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return screen;
    }
    // Set only once the image is there, so that the area and the number of pixels agree.
    screen.area = area;
    screen.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            // x and y count from the corner of the area, and the row order is the one At relies on
            // for its index.
            screen.pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xffffff));
        }
    }
    XDestroyImage(image);
    return screen;
}

ScreenArea WindowArea(unsigned long window) {
    ScreenArea area;
    DisplayPtr display = OpenDisplay();
    XWindowAttributes attributes{};
    if (!display || XGetWindowAttributes(display.get(), window, &attributes) == 0) {
        return area;
    }
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame; translating the window's own corner to the root gives the place on the screen.
    XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &area.x,
                          &area.y, &child);
    area.width = attributes.width;
    area.height = attributes.height;
    return area;
}

// Without a display both members keep their defaults: Id() is 0 and the destructor does nothing.
OtherProgramWindow::OtherProgramWindow(const std::string& title) {
    XSetErrorHandler(IgnoreXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    display_ = display;
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0,
                                  BlackPixel(display, screen), WhitePixel(display, screen));
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    const Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    // Xlib takes 32-bit items as an array of longs; an Atom is an unsigned long, so its address
    // can be passed directly.
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&normal), 1);
    // Mapped after the title and type are set, so a window manager finds both when it handles the
    // new window.
    XMapRaised(display, window_);
    // Waits until the server has dealt with the requests. A window manager may still have to act
    // on the map request, so the window need not be on show yet.
    XSync(display, False);
}

OtherProgramWindow::~OtherProgramWindow() {
    if (auto* display = static_cast<Display*>(display_)) {
        XDestroyWindow(display, window_);
        XCloseDisplay(display);
    }
}

bool SendCloseRequest(unsigned long window) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the event to the client that created the window. The
    // result says only that the event could be encoded, so it is true even for a window that no
    // longer exists.
    const bool sent = XSendEvent(display.get(), window, False, NoEventMask, &event) != 0;
    // Pushes the event out and waits for the server before the connection is closed.
    XSync(display.get(), False);
    return sent;
}

std::string WindowArgument(unsigned long window) {
    return std::to_string(window);
}

// Before the widget is realized there is no GdkWindow, and on a backend other than X11 there is no
// id; both give 0.
unsigned long XWindowOf(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    return window != nullptr && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}

} // namespace marrowbay::testing
