// SPDX-License-Identifier: MIT

#include "tests/support/wayland_session.h"

#include "framework/gobject_ptr.h"
#include "tests/support/process.h"

#include <algorithm>
#include <fstream>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <sstream>

namespace marrowbay::testing {

namespace {

// Asking sway for its windows is a process start: not too often.
constexpr WaitOptions kSwayInterval{.interval = 50ms};

// A missing, null or non-string property becomes an empty string, so a window with a null app_id
// needs no case of its own. The getter hands over a reference, which adopt releases at the end of
// the scope.
std::string StringProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) {
        return {};
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    return text ? text.get() : "";
}

// Anything but a number counts as 0, which lets a missing array length end the child loop at once.
int NumberProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_is_number(value.get()) ? jsc_value_to_int32(value.get()) : 0;
}

void CollectWindows(JSCValue* node, bool floating, std::vector<SwayWindow>& windows) {
    const std::string type = StringProperty(node, "type");
    GObjectPtr<JSCValue> shell = adopt(jsc_value_object_get_property(node, "shell"));
    if ((type == "con" || type == "floating_con") && shell && jsc_value_is_string(shell.get())) {
        SwayWindow window;
        window.title = StringProperty(node, "name");
        window.appId = StringProperty(node, "app_id");
        window.shell = StringProperty(node, "shell");
        window.border = StringProperty(node, "border");
        GObjectPtr<JSCValue> focused = adopt(jsc_value_object_get_property(node, "focused"));
        window.focused = focused && jsc_value_to_boolean(focused.get());
        window.floating = floating;
        GObjectPtr<JSCValue> rect = adopt(jsc_value_object_get_property(node, "rect"));
        GObjectPtr<JSCValue> content = adopt(jsc_value_object_get_property(node, "window_rect"));
        if (rect && jsc_value_is_object(rect.get())) {
            window.x = NumberProperty(rect.get(), "x");
            window.y = NumberProperty(rect.get(), "y");
            window.width = NumberProperty(rect.get(), "width");
            window.height = NumberProperty(rect.get(), "height");
            GObjectPtr<JSCValue> title = adopt(jsc_value_object_get_property(node, "deco_rect"));
            if (title && jsc_value_is_object(title.get())) {
                window.titleHeight = NumberProperty(title.get(), "height");
            }
            if (content && jsc_value_is_object(content.get())) {
                window.contentX =
                    NumberProperty(rect.get(), "x") + NumberProperty(content.get(), "x");
                window.contentY =
                    NumberProperty(rect.get(), "y") + NumberProperty(content.get(), "y");
                window.contentWidth = NumberProperty(content.get(), "width");
                window.contentHeight = NumberProperty(content.get(), "height");
            }
        }
        windows.push_back(std::move(window));
    }
    for (const auto& [list, isFloating] :
         {std::pair{"nodes", floating}, std::pair{"floating_nodes", true}}) {
        GObjectPtr<JSCValue> children = adopt(jsc_value_object_get_property(node, list));
        if (!children || !jsc_value_is_array(children.get())) {
            continue;
        }
        const int count = NumberProperty(children.get(), "length");
        for (int i = 0; i < count; ++i) {
            GObjectPtr<JSCValue> child =
                adopt(jsc_value_object_get_property_at_index(children.get(), i));
            if (child && jsc_value_is_object(child.get())) {
                CollectWindows(child.get(), isFloating, windows);
            }
        }
    }
}

} // namespace

// Asks sway afresh on each call. A failed swaymsg, or text that does not parse to an object, gives
// an empty list, just as a compositor without windows does.
std::vector<SwayWindow> SwayWindows() {
    std::vector<SwayWindow> windows;
    const auto tree = RunTool({"swaymsg", "-r", "-t", "get_tree"});
    if (!tree) {
        return windows;
    }
    // JavaScriptCore serves only as the JSON parser here; no script runs in this context.
    GObjectPtr<JSCContext> context = adopt(jsc_context_new());
    GObjectPtr<JSCValue> root = adopt(jsc_value_new_from_json(context.get(), tree->c_str()));
    if (root && jsc_value_is_object(root.get())) {
        CollectWindows(root.get(), false, windows);
    }
    return windows;
}

std::optional<SwayWindow> WaitForWindow(const std::string& title,
                                        const std::function<bool(const SwayWindow&)>& condition) {
    std::optional<SwayWindow> found;
    WaitUntil(
        [&] {
            for (const SwayWindow& window : SwayWindows()) {
                if (window.title == title && condition(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        kSwayInterval);
    return found;
}

bool WaitUntilGone(const std::string& title) {
    return WaitUntil(
        [&] {
            const auto windows = SwayWindows();
            return std::none_of(windows.begin(), windows.end(),
                                [&](const SwayWindow& window) { return window.title == title; });
        },
        kSwayInterval);
}

bool TypeKeysWayland(const std::string& keys) {
    const std::string in = Environment("MARROWBAY_KEYBOARD_IN");
    const std::string out = Environment("MARROWBAY_KEYBOARD_OUT");
    if (in.empty() || out.empty()) {
        ADD_FAILURE() << "no test keyboard in this session";
        return false;
    }
    auto replies = [&] {
        std::ifstream file(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    const std::size_t before = replies().size();
    {
        std::ofstream fifo(in);
        fifo << keys << '\n';
    }
    std::vector<std::string> lines;
    if (!WaitUntil([&] { return (lines = replies()).size() > before; }, {.interval = 10ms})) {
        ADD_FAILURE() << "the keyboard did not type " << keys;
        return false;
    }
    EXPECT_EQ(lines.back(), "ok") << keys;
    return lines.back() == "ok";
}

GObjectPtr<GdkPixbuf> ScreenPicture() {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    GCharPtr path(
        g_build_filename(tmp.empty() ? g_get_tmp_dir() : tmp.c_str(), "screen.png", nullptr));
    if (!RunTool({"grim", path.get()})) {
        return nullptr;
    }
    GObjectPtr<GdkPixbuf> screen = adopt(gdk_pixbuf_new_from_file(path.get(), nullptr));
    g_unlink(path.get());
    return screen;
}

long ScreenPixelsOfPicture(GdkPixbuf* picture, int x, int y,
                           const std::optional<OutputArea>& within) {
    GObjectPtr<GdkPixbuf> screen = ScreenPicture();
    if (!screen) {
        return 0;
    }
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const int screenChannels = gdk_pixbuf_get_n_channels(screen.get());
    const auto inside = [&](int screenX, int screenY) {
        return screenX >= 0 && screenY >= 0 && screenX < gdk_pixbuf_get_width(screen.get()) &&
               screenY < gdk_pixbuf_get_height(screen.get()) &&
               (!within ||
                (screenX >= within->x && screenY >= within->y &&
                 screenX < within->x + within->width && screenY < within->y + within->height));
    };
    long matching = 0;
    for (int row = 0; row < gdk_pixbuf_get_height(picture); ++row) {
        const guchar* want =
            gdk_pixbuf_read_pixels(picture) + row * gdk_pixbuf_get_rowstride(picture);
        for (int column = 0; column < gdk_pixbuf_get_width(picture); ++column) {
            if (!inside(x + column, y + row)) {
                continue;
            }
            const guchar* a = want + column * channels;
            const guchar* b = gdk_pixbuf_read_pixels(screen.get()) +
                              (y + row) * gdk_pixbuf_get_rowstride(screen.get()) +
                              (x + column) * screenChannels;
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
                ++matching;
            }
        }
    }
    return matching;
}

void Screenshot(const std::string& name) {
    const std::string folder = Environment("MARROWBAY_SCREENSHOT_DIR");
    if (folder.empty()) {
        return;
    }
    // A window listed by the compositor may not have drawn yet: a screen of one colour (a few
    // kilobytes as PNG) is taken again, a few times. Only a picture for people to look at.
    const std::string path = folder + "/" + name + ".png";
    for (int attempt = 0; attempt < 40; ++attempt) {
        RunTool({"grim", path});
        GStatBuf info{};
        if (g_stat(path.c_str(), &info) == 0 && info.st_size > 8 * 1024) {
            return;
        }
        g_usleep(50'000);
    }
}

WaylandProgram::WaylandProgram(WaylandProgramOptions session) {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    GCharPtr folder(
        g_build_filename(tmp.empty() ? g_get_tmp_dir() : tmp.c_str(), "program-XXXXXX", nullptr));
    if (g_mkdtemp(folder.get()) == nullptr) {
        ADD_FAILURE() << "no folder for the program's files";
        return;
    }
    folder_ = folder.get();
    if (Environment("MARROWBAY_PROGRAM").empty() || PageHookPath().empty()) {
        ADD_FAILURE() << "needs MARROWBAY_PROGRAM and the page hook";
        return;
    }
    log_ = std::make_unique<PageReportLog>(folder_ + "/page.log");
    program_ = std::make_unique<ProgramRun>(
        ProgramOptions{.arguments = std::move(session.arguments),
                       .environment = PageHookEnvironment(session.policy, log_->Path()),
                       .errorFile = folder_ + "/stderr.log"});
}

// Members are destroyed in reverse order of declaration, so the ProgramRun goes before the log its
// pages report to.
WaylandProgram::~WaylandProgram() = default;

std::optional<std::string> WaylandProgram::WaitForTrace(const std::string& prefix) {
    return program_ ? program_->WaitForLine(prefix) : std::nullopt;
}

bool WaylandProgram::HasTraced(const std::string& prefix) {
    return program_ && program_->HasPrinted(prefix);
}

std::optional<PageReport>
WaylandProgram::WaitForPage(const std::function<bool(const PageReport&)>& condition) {
    if (!log_) {
        return std::nullopt;
    }
    const bool seen = WaitUntil([&] {
        log_->Read();
        while (reportsSeen_ < log_->Reports().size()) {
            latest_ = log_->Reports()[reportsSeen_++];
            if (condition(latest_)) {
                return true;
            }
        }
        return false;
    });
    return seen ? std::optional<PageReport>(latest_) : std::nullopt;
}

std::optional<int> WaylandProgram::WaitForExit() {
    return program_ ? program_->WaitForExit() : std::nullopt;
}

// Reads from the start each time, so earlier lines come back too; a file that does not exist yet
// gives an empty string.
std::string WaylandProgram::Errors() const {
    std::ifstream in(folder_ + "/stderr.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsToolkitComplaint(const std::string& line) {
    // GLib writes "(marrowbay:12): Gdk-CRITICAL **: ..." with the program's name, and
    // "Gdk-CRITICAL **: ..." alone before it knows the name.
    for (const char* domain :
         {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "GLib-GIO-", "GdkPixbuf-"}) {
        // The level must follow the domain directly: "GLib-" finds GLib-CRITICAL but not
        // GLib-GObject-CRITICAL, hence the longer domains in the list. Searching the whole line
        // covers both forms above.
        const std::string prefix = domain;
        if (line.find(prefix + "CRITICAL") != std::string::npos ||
            line.find(prefix + "WARNING") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Keeps the order and any repeated lines, so the size of the result counts occurrences, not
// distinct warnings.
std::vector<std::string> ToolkitWarnings(const std::string& errors) {
    std::vector<std::string> found;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        // A message too, when it says a window cannot be placed.
        if (IsToolkitComplaint(line) || line.find("not be able to position") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace marrowbay::testing
