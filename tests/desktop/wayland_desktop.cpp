// SPDX-License-Identifier: MIT

#include "tests/desktop/wayland_desktop.h"

#include "tests/support/process.h"
#include "tests/support/wayland_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <glib/gstdio.h>
#include <jsc/jsc.h>
#include <unistd.h>
#include <vector>

namespace marrowbay::testing {

namespace {

// Colours as compositors copy them: exact in practice, a little room for rounding.
constexpr int kTolerance = 12;
// Every sixth pixel both ways is enough to tell one picture from another.
constexpr int kStep = 6;

// The names passed in are fixed, so each call with the same name gives the same path and a later
// file replaces the earlier one. Test runs that go on side by side need a MARROWBAY_TEST_TMP of
// their own.
std::string WorkFile(const char* name) {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    GCharPtr path(g_build_filename(tmp.empty() ? g_get_tmp_dir() : tmp.c_str(), name, nullptr));
    return path.get();
}

// The file goes even when it could not be decoded, so a later call cannot mistake an old picture
// for its own. The result is null when loading failed.
GObjectPtr<GdkPixbuf> LoadAndRemove(const std::string& path) {
    GObjectPtr<GdkPixbuf> picture = adopt(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
    g_unlink(path.c_str());
    return picture;
}

// weston's --debug screenshooter writes wayland-screenshot-<time>.png into the compositor's
// working folder.
GObjectPtr<GdkPixbuf> WestonScreenshot() {
    const std::string folder = Environment("MARROWBAY_WESTON_SCREENSHOTS");
    // The tool chooses the file name itself, so env -C starts it inside the folder that is
    // searched afterwards.
    if (folder.empty() || !RunTool({"env", "-C", folder, "weston-screenshooter"})) {
        return {};
    }
    GObjectPtr<GdkPixbuf> picture;
    if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        // Each .png in the folder is loaded and deleted, and the last one read wins. Directory
        // order says nothing about age, so the result is certain only while the new screenshot is
        // the single .png there; emptying the folder on each call keeps it so for the next.
        while (const char* name = g_dir_read_name(dir)) {
            GCharPtr path(g_build_filename(folder.c_str(), name, nullptr));
            if (g_str_has_suffix(name, ".png")) {
                picture = LoadAndRemove(path.get());
            }
        }
        g_dir_close(dir);
    }
    return picture;
}

// Reads until the writing side is closed everywhere. An interrupted read is tried again; another
// error ends the loop and returns what has arrived, so the caller has to check the length.
std::string ReadAll(int fd) {
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return data;
        }
    }
}

// g_variant_lookup leaves value alone when the key is missing or has another type. The caller then
// sees 0 and rejects the reply.
guint32 UintResult(GVariant* results, const char* key) {
    guint32 value = 0;
    g_variant_lookup(results, key, "u", &value);
    return value;
}

// KWin hands the picture as raw 32-bit pixels (Qt's ARGB32 or RGB32: B, G, R, A in memory) into
// a pipe, and its size and layout in the reply.
GObjectPtr<GdkPixbuf> KwinScreenshot() {
    GObjectPtr<GDBusConnection> bus = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    int pipeFds[2];
    // With O_CLOEXEC, tools started by this process do not inherit the pipe. An inherited writing
    // end would keep ReadAll waiting for an end of data that does not come.
    if (!bus || pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    GObjectPtr<GUnixFDList> fds = adopt(g_unix_fd_list_new());
    // The list keeps a duplicate of the descriptor, so the original can be closed at once. The
    // index, not the descriptor number, is what the "h" argument of the call carries.
    const int index = g_unix_fd_list_append(fds.get(), pipeFds[1], nullptr);
    close(pipeFds[1]);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    // The call consumes the floating parameters along with the options builder, so neither is
    // freed here. The reply is owned by this function and is released by hand below.
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus.get(), "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureActiveScreen", g_variant_new("(a{sv}h)", &options, index),
        G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, 30'000, fds.get(), nullptr, nullptr,
        nullptr);
    fds.reset(); // our copy of the pipe's end: KWin closes its own once written
    // The pipe is drained and closed before the reply is checked, so a failed call leaves no
    // descriptor open. Our writing end must be gone by now, or this read would wait for ourselves.
    const std::string data = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    if (reply == nullptr) {
        return {};
    }
    GVariant* results = g_variant_get_child_value(reply, 0);
    const guint32 width = UintResult(results, "width");
    const guint32 height = UintResult(results, "height");
    const guint32 stride = UintResult(results, "stride");
    g_variant_unref(results);
    g_variant_unref(reply);
    // Rows may be padded, so stride can exceed width * 4 but not fall below it. A 1920 x 1080
    // picture without padding has a stride of 7680 and needs 8,294,400 bytes; a shorter transfer
    // is dropped here, before the loop would read past its end.
    if (width == 0 || height == 0 || stride < width * 4 || data.size() < stride * height) {
        return {};
    }
    GObjectPtr<GdkPixbuf> picture = adopt(gdk_pixbuf_new(
        GDK_COLORSPACE_RGB, FALSE, 8, static_cast<int>(width), static_cast<int>(height)));
    guchar* out = gdk_pixbuf_get_pixels(picture.get());
    const int outStride = gdk_pixbuf_get_rowstride(picture.get());
    for (guint32 y = 0; y < height; ++y) {
        for (guint32 x = 0; x < width; ++x) {
            // Source and target rows are stepped separately because their strides differ: four
            // bytes a pixel come in, three go out. The bytes are swapped from B, G, R to R, G, B
            // and the fourth is left out.
            const auto* in = reinterpret_cast<const guchar*>(data.data()) + y * stride + x * 4;
            guchar* pixel = out + y * outStride + x * 3;
            pixel[0] = in[2];
            pixel[1] = in[1];
            pixel[2] = in[0];
        }
    }
    return picture;
}

// A KWin script that prints every window (bottom first where KWin tells its stacking order), each
// line tagged so that this call's lines are told from those of earlier calls.
constexpr char kKwinListScript[] = R"(
const windows = workspace.stackingOrder || workspace.clientList();
for (let i = 0; i < windows.length; ++i) {
    const w = windows[i];
    if (!w.normalWindow && !w.dialog && !w.splash) continue;
    const g = w.frameGeometry;
    // KWin's own caption and borders lie between the frame and the client's part of it.
    const c = w.clientGeometry || g;
    const drawn = c.x > g.x || c.y > g.y || c.width < g.width || c.height < g.height;
    print("TAG " + JSON.stringify({caption: w.caption, noBorder: w.noBorder || !drawn,
        closeable: w.closeable, minimizable: w.minimizable, maximizable: w.maximizable,
        x: g.x, y: g.y, width: g.width, height: g.height, clientY: c.y}));
}
print("TAG end");
)";

// Follows JavaScript's idea of truth, so a property the script did not print is undefined and
// reads as false.
bool BoolProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_to_boolean(value.get());
}

// A missing or non-numeric property gives 0. KWin's geometry may be fractional, and the conversion
// drops the fraction: 10.5 becomes 10.
int IntProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_is_number(value.get()) ? jsc_value_to_int32(value.get()) : 0;
}

std::optional<KwinWindow> ParseKwinWindow(const std::string& json) {
    GObjectPtr<JSCContext> context = adopt(jsc_context_new());
    GObjectPtr<JSCValue> object = adopt(jsc_value_new_from_json(context.get(), json.c_str()));
    if (!object || !jsc_value_is_object(object.get())) {
        return std::nullopt;
    }
    KwinWindow window;
    GObjectPtr<JSCValue> caption = adopt(jsc_value_object_get_property(object.get(), "caption"));
    GCharPtr text(caption ? jsc_value_to_string(caption.get()) : nullptr);
    window.caption = text ? text.get() : "";
    window.noBorder = BoolProperty(object.get(), "noBorder");
    window.closeable = BoolProperty(object.get(), "closeable");
    window.minimizable = BoolProperty(object.get(), "minimizable");
    window.maximizable = BoolProperty(object.get(), "maximizable");
    window.x = IntProperty(object.get(), "x");
    window.y = IntProperty(object.get(), "y");
    window.width = IntProperty(object.get(), "width");
    window.height = IntProperty(object.get(), "height");
    window.clientY = IntProperty(object.get(), "clientY");
    return window;
}

// A nested compositor (mutter, cage) draws its whole screen into one window of its host X server,
// which covers that server's screen: the root window's pixels, read straight from the server
// (ImageMagick's import takes seconds under load).
GObjectPtr<GdkPixbuf> NestedScreenshot() {
    const std::string name = Environment("MARROWBAY_NESTED_DISPLAY");
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return {};
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    // Copies the whole root window to this side in one request, so the XGetPixel calls below do
    // not go back to the server.
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    GObjectPtr<GdkPixbuf> picture;
    if (image != nullptr) {
        picture = adopt(
            gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, attributes.width, attributes.height));
        guchar* out = gdk_pixbuf_get_pixels(picture.get());
        const int stride = gdk_pixbuf_get_rowstride(picture.get());
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                guchar* rgb = out + y * stride + x * 3;
                // The shifts fit a layout with red in bits 16 to 23, green in 8 to 15 and blue in
                // 0 to 7. A pixel of 0x336699 becomes 0x33, 0x66, 0x99.
                rgb[0] = static_cast<guchar>((pixel & image->red_mask) >> 16);
                rgb[1] = static_cast<guchar>((pixel & image->green_mask) >> 8);
                rgb[2] = static_cast<guchar>(pixel & image->blue_mask);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

// Each channel is judged on its own and the limit is included: 100 and 112 match, 100 and 113 do
// not, however close the other two channels are.
bool Close(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

int Width(const GdkPixbuf* picture) {
    return gdk_pixbuf_get_width(picture);
}

int Height(const GdkPixbuf* picture) {
    return gdk_pixbuf_get_height(picture);
}

} // namespace

std::optional<WaylandDesktop> WaylandDesktop::FromEnvironment() {
    const std::string name = Environment("MARROWBAY_DESKTOP");
    for (const auto& [known, kind] :
         {std::pair{"sway", Compositor::Sway}, std::pair{"weston", Compositor::Weston},
          std::pair{"mutter", Compositor::Mutter}, std::pair{"kwin", Compositor::Kwin},
          std::pair{"gnome-shell", Compositor::GnomeShell}, std::pair{"cage", Compositor::Cage}}) {
        if (name == known) {
            return WaylandDesktop(name, kind);
        }
    }
    return std::nullopt;
}

GObjectPtr<GdkPixbuf> WaylandDesktop::Screenshot() const {
    const std::string path = WorkFile("screen.png");
    switch (kind_) {
    case Compositor::Sway:
        return RunTool({"grim", path}) ? LoadAndRemove(path) : nullptr;
    case Compositor::Weston:
        return WestonScreenshot();
    case Compositor::Mutter:
    case Compositor::GnomeShell:
    case Compositor::Cage:
        return NestedScreenshot();
    case Compositor::Kwin:
        return KwinScreenshot();
    }
    return {};
}

bool WaylandDesktop::Type(const std::vector<std::string>& keys) const {
    if (Nested()) {
        std::vector<std::string> argv{
            "env",     "DISPLAY=" + Environment("MARROWBAY_NESTED_DISPLAY"),
            "xdotool", "key",
            "--delay", "60"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        return RunTool(argv).has_value();
    }
    if (kind_ != Compositor::Sway) {
        return false;
    }
    // The session keyboard presses a modifier as a key of its own, as a player does.
    std::string line;
    for (const std::string& key : keys) {
        line += line.empty() ? "" : " ";
        line += key.starts_with("ctrl+") ? "+Control_L " + key.substr(5) + " -Control_L" : key;
    }
    return TypeKeysWayland(line);
}

bool WaylandDesktop::Click(int x, int y) const {
    if (!CanClick()) {
        return false;
    }
    return RunTool({"env", "DISPLAY=" + Environment("MARROWBAY_NESTED_DISPLAY"), "xdotool",
                    "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"})
        .has_value();
}

namespace {

// Runs a KWin script whose lines print "TAG ..." and last "TAG end"; the rest of each line
// before the end, as KWin's log holds them. Each call's tag tells its lines from earlier ones'.
std::vector<std::string> KwinScriptLines(std::string script) {
    static int calls = 0;
    const std::string tag = "marrowbay-script-" + std::to_string(++calls);
    const std::string log = Environment("MARROWBAY_COMPOSITOR_LOG");
    const std::string path = WorkFile("kwin-script.js");
    for (std::size_t at; (at = script.find("TAG")) != std::string::npos;) {
        script.replace(at, 3, tag);
    }
    std::ofstream(path) << script;
    const std::vector<std::string> call{"gdbus",  "call",         "--session",
                                        "--dest", "org.kde.KWin", "--object-path"};
    auto dbus = [&](const std::string& object, const std::string& method,
                    const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = call;
        argv.insert(argv.end(), {object, "--method", method});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunTool(argv);
    };
    std::vector<std::string> lines;
    const auto loaded =
        dbus("/Scripting", "org.kde.kwin.Scripting.loadScript", {path, tag}); // "(7,)"
    if (log.empty() || !loaded) {
        return lines;
    }
    std::string id;
    for (char c : *loaded) {
        id += std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c) : "";
    }
    dbus("/" + id, "org.kde.kwin.Script.run", {});
    const std::string prefix = "js: " + tag + " ";
    for (int attempt = 0; attempt < 600; ++attempt) {
        std::ifstream in(log);
        lines.clear();
        bool ended = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with(prefix)) {
                continue;
            }
            const std::string rest = line.substr(prefix.size());
            if (rest == "end") {
                ended = true;
            } else {
                lines.push_back(rest);
            }
        }
        if (ended) {
            break;
        }
        g_usleep(50'000);
    }
    dbus("/Scripting", "org.kde.kwin.Scripting.unloadScript", {tag});
    return lines;
}

} // namespace

std::vector<KwinWindow> KwinWindows() {
    std::vector<KwinWindow> windows;
    for (const std::string& line : KwinScriptLines(kKwinListScript)) {
        if (auto window = ParseKwinWindow(line)) {
            windows.push_back(std::move(*window));
        }
    }
    return windows;
}

bool KwinCloseWindow(const std::string& caption) {
    std::string quoted;
    for (char c : caption) {
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    }
    const std::string script = R"(
const windows = workspace.stackingOrder || workspace.clientList();
let closed = false;
for (let i = 0; i < windows.length; ++i) {
    if (windows[i].normalWindow && windows[i].caption === ")" +
                               quoted + R"(") {
        windows[i].closeWindow();
        closed = true;
    }
}
print("TAG " + (closed ? "closed" : "none"));
print("TAG end");
)";
    const std::vector<std::string> lines = KwinScriptLines(script);
    return !lines.empty() && lines.back() == "closed";
}

// No bounds check: x and y must lie inside the picture. Stepping by the channel count makes it
// work for pictures with and without alpha, and alpha is ignored.
Rgb PixelAt(const GdkPixbuf* picture, int x, int y) {
    const guchar* pixel = gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
                          x * gdk_pixbuf_get_n_channels(picture);
    return {pixel[0], pixel[1], pixel[2]};
}

double ShareShownAt(const GdkPixbuf* screen, const GdkPixbuf* picture, int x, int y,
                    const GdkPixbuf* empty) {
    if (x < 0 || y < 0 || x + Width(picture) > Width(screen) ||
        y + Height(picture) > Height(screen)) {
        return 0;
    }
    int samples = 0;
    int matching = 0;
    for (int py = kStep / 2; py < Height(picture); py += kStep) {
        for (int px = kStep / 2; px < Width(picture); px += kStep) {
            const Rgb wanted = PixelAt(picture, px, py);
            const Rgb shown = PixelAt(screen, x + px, y + py);
            const Rgb behind = PixelAt(empty, x + px, y + py);
            if (Close(wanted, behind) && Close(shown, behind)) {
                continue;
            }
            ++samples;
            matching += Close(wanted, shown) ? 1 : 0;
        }
    }
    return samples == 0 ? 0 : static_cast<double>(matching) / samples;
}

// Tries the middle of the screen and three pixels around it first, 49 places, because the search
// of the whole screen is far slower. The first place that reaches kWhole is returned, not the best
// one, so a picture with broad even areas may be placed slightly off.
std::optional<Place> FindPicture(const GdkPixbuf* screen, const GdkPixbuf* picture,
                                 const GdkPixbuf* empty) {
    constexpr double kWhole = 0.97;
    const int middleX = (Width(screen) - Width(picture)) / 2;
    const int middleY = (Height(screen) - Height(picture)) / 2;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (ShareShownAt(screen, picture, middleX + dx, middleY + dy, empty) >= kWhole) {
                return Place{middleX + dx, middleY + dy};
            }
        }
    }
    // Anywhere else: a grid of points of the picture first, the whole comparison only where they
    // all match and one at least shows something else than the empty desktop. Where the picture
    // is as dark as a black desktop its points alone would match the whole empty screen, and each
    // place would be compared in full.
    constexpr int kProbes = 5;
    const int w = Width(picture);
    const int h = Height(picture);
    std::vector<Place> probes;
    for (int row = 1; row <= kProbes; ++row) {
        for (int column = 1; column <= kProbes; ++column) {
            // Dividing by kProbes + 1 keeps the points off the edges: a picture 600 wide is probed
            // at 100, 200, 300, 400 and 500.
            probes.push_back({column * w / (kProbes + 1), row * h / (kProbes + 1)});
        }
    }
    for (int y = 0; y + h <= Height(screen); ++y) {
        for (int x = 0; x + w <= Width(screen); ++x) {
            bool candidate = true;
            bool telling = false;
            for (const Place& p : probes) {
                const Rgb shown = PixelAt(screen, x + p.x, y + p.y);
                // One point that differs rules the place out, so most of the work at a wrong place
                // ends after a few pixels.
                candidate = Close(PixelAt(picture, p.x, p.y), shown);
                if (!candidate) {
                    break;
                }
                telling = telling || !Close(shown, PixelAt(empty, x + p.x, y + p.y));
            }
            if (candidate && telling && ShareShownAt(screen, picture, x, y, empty) >= kWhole) {
                return Place{x, y};
            }
        }
    }
    return std::nullopt;
}

// Finds a picture that is partly covered, where FindPicture's 0.97 is out of reach. The caller
// sets with least how much of it has to show; the picture must still lie wholly within the screen.
std::optional<Place> FindPartOfPicture(const GdkPixbuf* screen, const GdkPixbuf* picture,
                                       double least, const GdkPixbuf* empty) {
    // A coarse look at every fourth place, then the best one's neighbours compared in full.
    constexpr int kCoarse = 24;
    constexpr int kStride = 4;
    const int w = Width(picture);
    const int h = Height(picture);
    std::optional<Place> best;
    int bestMatching = 0;
    for (int y = 0; y + h <= Height(screen); y += kStride) {
        for (int x = 0; x + w <= Width(screen); x += kStride) {
            int matching = 0;
            for (int py = kCoarse / 2; py < h; py += kCoarse) {
                for (int px = kCoarse / 2; px < w; px += kCoarse) {
                    const Rgb wanted = PixelAt(picture, px, py);
                    // Counts matches rather than a share, so a place where a few lucky samples fit
                    // does not beat one where many do. On a tie the earlier place stays.
                    matching += !Close(wanted, PixelAt(empty, x + px, y + py)) &&
                                Close(wanted, PixelAt(screen, x + px, y + py));
                }
            }
            if (matching > bestMatching) {
                bestMatching = matching;
                best = Place{x, y};
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const Place coarse = *best;
    double bestShare = 0;
    // Covers the gap between coarse places: if the best is x = 100 and the picture lies at 102,
    // the columns 96 to 104 include it. The finer samples of ShareShownAt decide here, and places
    // off the screen score 0.
    for (int y = coarse.y - kStride; y <= coarse.y + kStride; ++y) {
        for (int x = coarse.x - kStride; x <= coarse.x + kStride; ++x) {
            const double share = ShareShownAt(screen, picture, x, y, empty);
            if (share > bestShare) {
                bestShare = share;
                best = Place{x, y};
            }
        }
    }
    if (bestShare < least) {
        return std::nullopt;
    }
    return best;
}

double EdgeShareOfDesktop(const GdkPixbuf* screen, const GdkPixbuf* empty, int top) {
    const int w = Width(screen);
    const int h = Height(screen);
    int samples = 0;
    int matching = 0;
    auto look = [&](int x, int y) {
        ++samples;
        matching += Close(PixelAt(screen, x, y), PixelAt(empty, x, y)) ? 1 : 0;
    };
    for (int x = 0; x < w; ++x) {
        look(x, top);
        look(x, h - 1);
    }
    for (int y = top + 1; y + 1 < h; ++y) {
        look(0, y);
        look(w - 1, y);
    }
    return samples == 0 ? 1 : static_cast<double>(matching) / samples;
}

int RowsAboveMenuBar(const GdkPixbuf* screen, Area area) {
    constexpr int kInset = 24; // past the pointer, which the nested compositors draw at 0,0
    constexpr int kEnd = 64;
    const int bottom = std::min(area.y + area.height, Height(screen));
    int row = std::max(area.y, 0);
    for (; row < bottom; ++row) {
        const Rgb first = PixelAt(screen, area.x + kInset, row);
        for (int x = area.x + kInset + 1; x < area.x + kInset + kEnd && x < Width(screen); ++x) {
            if (!Close(first, PixelAt(screen, x, row))) {
                return row - area.y;
            }
        }
    }
    return row - area.y;
}

// Bounds of all that differs from the empty desktop. Two windows apart from each other give one
// area around both, and something less than 40 pixels wide or high is not found.
std::optional<Area> AreaOnDesktop(const GdkPixbuf* screen, const GdkPixbuf* empty) {
    // Rows and columns with a few different pixels only are the pointer's, not a window's.
    constexpr int kLeast = 40;
    std::vector<int> rows(static_cast<std::size_t>(Height(screen)));
    std::vector<int> columns(static_cast<std::size_t>(Width(screen)));
    for (int y = 0; y < Height(screen); ++y) {
        for (int x = 0; x < Width(screen); ++x) {
            if (!Close(PixelAt(screen, x, y), PixelAt(empty, x, y))) {
                ++rows[static_cast<std::size_t>(y)];
                ++columns[static_cast<std::size_t>(x)];
            }
        }
    }
    // First and last index whose count reaches kLeast; lower counts between them do not split the
    // span.
    auto span = [](const std::vector<int>& counts) -> std::optional<std::pair<int, int>> {
        int first = -1;
        int last = -1;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] >= kLeast) {
                first = first < 0 ? static_cast<int>(i) : first;
                last = static_cast<int>(i);
            }
        }
        return first < 0 ? std::nullopt : std::optional{std::pair{first, last}};
    };
    const auto across = span(columns);
    const auto down = span(rows);
    if (!across || !down) {
        return std::nullopt;
    }
    // Both ends of a span belong to it, hence the + 1: columns 100 to 739 give x = 100 and a width
    // of 640.
    return Area{across->first, down->first, across->second - across->first + 1,
                down->second - down->first + 1};
}

// Compares every pixel of the area, not a sample. The area must lie inside both pictures; an empty
// one gives 0, which reads as nothing the same.
double ShareSameIn(const GdkPixbuf* a, const GdkPixbuf* b, Area area) {
    long samples = 0;
    long same = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            ++samples;
            same += Close(PixelAt(a, x, y), PixelAt(b, x, y)) ? 1 : 0;
        }
    }
    return samples == 0 ? 0 : static_cast<double>(same) / static_cast<double>(samples);
}

// Looks at the part both pictures have in common, so a difference in size is not counted by
// itself. The area's right and bottom ends are exclusive.
long DifferentOutside(const GdkPixbuf* a, const GdkPixbuf* b, Area area) {
    long different = 0;
    for (int y = 0; y < std::min(Height(a), Height(b)); ++y) {
        for (int x = 0; x < std::min(Width(a), Width(b)); ++x) {
            const bool inside =
                x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            different += !inside && !Close(PixelAt(a, x, y), PixelAt(b, x, y)) ? 1 : 0;
        }
    }
    return different;
}

// Relies on a default Area holding no pixel, so that nothing is left out of the count.
long Different(const GdkPixbuf* a, const GdkPixbuf* b) {
    return DifferentOutside(a, b, Area{});
}

namespace {

// Light and nearly grey: 246, 245, 244 passes; 199, 199, 199 is too dark; 209, 204, 200 is light
// enough but its channels lie 9 apart.
bool IsBoxFace(Rgb pixel) {
    constexpr int kGrey = 8;    // how far apart red, green and blue may be in a grey
    constexpr int kLight = 200; // the darkest face
    const int least = std::min({pixel.r, pixel.g, pixel.b});
    const int most = std::max({pixel.r, pixel.g, pixel.b});
    return least >= kLight && most - least <= kGrey;
}

int topBarRows = 0;

int FaceTop(const GdkPixbuf* screen) {
    return topBarRows + Height(screen) / 10;
}

int FaceBottom(const GdkPixbuf* screen) {
    return Height(screen) - Height(screen) / 20;
}

} // namespace

// A plain count, with no regard to shape or place, so light grey parts of the page count too.
// Compare it with the count of an earlier picture.
long BoxFacePixels(const GdkPixbuf* screen) {
    long face = 0;
    for (int y = FaceTop(screen); y < FaceBottom(screen); ++y) {
        for (int x = 0; x < Width(screen); ++x) {
            face += IsBoxFace(PixelAt(screen, x, y)) ? 1 : 0;
        }
    }
    return face;
}

void KeepBelowTopBar(int rows) {
    topBarRows = rows;
}

std::optional<Area> NewBoxOutline(const GdkPixbuf* screen, const GdkPixbuf* before) {
    const int width = std::min(Width(screen), Width(before));
    const int top = FaceTop(screen);
    const int bottom = std::min(FaceBottom(screen), Height(before));
    if (bottom <= top || width <= 0) {
        return std::nullopt;
    }
    std::vector<char> fresh(static_cast<std::size_t>(width) * (bottom - top), 0);
    auto at = [&](int x, int y) -> char& {
        return fresh[static_cast<std::size_t>(y - top) * width + x];
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            at(x, y) = IsBoxFace(PixelAt(screen, x, y)) && !IsBoxFace(PixelAt(before, x, y));
        }
    }
    // Rows and columns at least this full of new face are the box's; a sprite that moved
    // meanwhile leaves a few dozen at most.
    auto dense = [&](int from, int to, const std::function<int(int)>& count, int least) {
        std::pair<int, int> span{-1, -1};
        for (int i = from; i < to; ++i) {
            if (count(i) >= least) {
                span.first = span.first < 0 ? i : span.first;
                span.second = i;
            }
        }
        return span;
    };
    constexpr int kBoxRow = 150;
    const auto rows = dense(
        top, bottom,
        [&](int y) { return static_cast<int>(std::count(&at(0, y), &at(0, y) + width, 1)); },
        kBoxRow);
    if (rows.first < 0) {
        return std::nullopt;
    }
    const auto columns = dense(
        0, width,
        [&](int x) {
            int n = 0;
            for (int y = rows.first; y <= rows.second; ++y) {
                n += at(x, y);
            }
            return n;
        },
        (rows.second - rows.first + 1) / 2);
    if (columns.first < 0) {
        return std::nullopt;
    }
    const auto inside = dense(
        rows.first, rows.second + 1,
        [&](int y) {
            return static_cast<int>(
                std::count(&at(columns.first, y), &at(columns.second, y) + 1, 1));
        },
        (columns.second - columns.first + 1) / 2);
    return Area{columns.first, inside.first, columns.second - columns.first + 1,
                inside.second - inside.first + 1};
}

// Bounds of the pixels that are box face now and were not before. Ground that was already light
// grey is not counted, so a box that opens over it may come out smaller than it is, while a single
// new light pixel elsewhere stretches the area.
std::optional<Area> NewBoxFace(const GdkPixbuf* screen, const GdkPixbuf* before) {
    int left = Width(screen);
    int top = Height(screen);
    int right = -1;
    int bottom = -1;
    for (int y = FaceTop(screen); y < std::min(FaceBottom(screen), Height(before)); ++y) {
        for (int x = 0; x < std::min(Width(screen), Width(before)); ++x) {
            if (IsBoxFace(PixelAt(screen, x, y)) && !IsBoxFace(PixelAt(before, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right starts at -1 and moves with the first pixel found, so a negative value means there was
    // none.
    if (right < 0) {
        return std::nullopt;
    }
    return Area{left, top, right - left + 1, bottom - top + 1};
}

// Works on the part where the placed picture and the area overlap: a picture at x = 100, 600 wide,
// and an area at 500, 400 wide, share the columns 500 to 699. That part must lie on the screen.
// Without an overlap the loops do not run and the counts stay as they started.
Overlap PictureShownIn(const GdkPixbuf* screen, const GdkPixbuf* picture, Place place, Area area) {
    Overlap overlap;
    const int left = std::max(place.x, area.x);
    const int right = std::min(place.x + Width(picture), area.x + area.width);
    const int top = std::max(place.y, area.y);
    const int bottom = std::min(place.y + Height(picture), area.y + area.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            ++overlap.pixels;
            overlap.showing +=
                Close(PixelAt(picture, x - place.x, y - place.y), PixelAt(screen, x, y)) ? 1 : 0;
        }
    }
    return overlap;
}

// Does nothing unless a folder for screenshots is set, and accepts the null of a failed
// Screenshot. A failure to write is not reported, and a picture saved earlier under the same name
// is replaced.
void KeepScreenshot(const GdkPixbuf* screen, const std::string& name) {
    const std::string folder = Environment("MARROWBAY_SCREENSHOT_DIR");
    if (folder.empty() || screen == nullptr) {
        return;
    }
    g_mkdir_with_parents(folder.c_str(), 0755);
    const std::string path = folder + "/" + name + ".png";
    // gdk_pixbuf_save asks for a non-const picture although saving does not change its pixels,
    // hence the cast.
    gdk_pixbuf_save(const_cast<GdkPixbuf*>(screen), path.c_str(), "png", nullptr, nullptr);
}

} // namespace marrowbay::testing
