/*
 * Starts programs and tools as child processes and looks at X windows from outside them, for tests
 * that drive a real program. Long-lived children go through SpawnWithOutput, which leaves reaping
 * to its callers, while RunTool runs short tools to their end. ProgramRun turns its child's pipe
 * into lines: bytes gather in pending_, ReadLine moves complete lines to lines_, and the
 * WaitForLine overloads consume them in order. The window queries open a short-lived X connection
 * per call and rely on the process-wide error handler installed with it. Slow events are awaited
 * by polling against a deadline kPatience away.
 */
#include "tests/window/support/x_tools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <glib.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace marrowbay::testing {

namespace {

using Clock = std::chrono::steady_clock;

// unique_ptr does not call its deleter on null, so XCloseDisplay never receives a connection that
// failed to open.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows of the program (the splash screen, a closing menu) may vanish between listing and
// reading them; such a request then fails on its own instead of ending the test through Xlib's
// default handler.
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed request shows in the return value of the call that made
    // it, which is why the readers below test for Success or for zero.
    return 0;
}

// A null name makes Xlib use DISPLAY. The result is null when no server answers, so callers test
// it before use.
DisplayPtr OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return DisplayPtr(XOpenDisplay(nullptr));
}

// The pointers lead into the strings of argv, hence the non-const reference: argv must outlive the
// result and stay unmodified while it is in use.
std::vector<char*> ArgvOf(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    // The exec family finds the end of the arguments by this null entry.
    pointers.push_back(nullptr);
    return pointers;
}

// Starts argv; its standard output comes through *out, or goes nowhere when out is null (a
// closed pipe would kill a child that writes later).
int SpawnWithOutput(std::vector<std::string> argv, char** environment, int* out) {
    GPid pid = -1;
    std::vector<char*> pointers = ArgvOf(argv);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD, GLib would start the program through an intermediate process, and
    // waitpid on the pid would fail because it is not our child. Whoever gets the pid must
    // therefore reap it.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH |
                                                (out ? 0 : G_SPAWN_STDOUT_TO_DEV_NULL));
    if (!g_spawn_async_with_pipes(nullptr, pointers.data(), environment, flags, nullptr, nullptr,
                                  &pid, nullptr, out, nullptr, &error)) {
        g_printerr("cannot start %s: %s\n", argv[0].c_str(), error->message);
        g_error_free(error);
        return -1;
    }
    return pid;
}

// True means the child has been reaped and *status is filled in. False means the deadline passed
// or waitpid failed; after a timeout the child still exists and still has to be reaped.
bool WaitForChild(int pid, Clock::time_point deadline, int* status) {
    while (Clock::now() < deadline) {
        // With WNOHANG the result is 0 while the child runs, which leads to the short sleep below
        // instead of blocking past the deadline.
        const int result = waitpid(pid, status, WNOHANG);
        if (result == pid) {
            return true;
        }
        if (result < 0) {
            return false;
        }
        g_usleep(20'000);
    }
    return false;
}

} // namespace

// Blocks until the tool ends. A tool that cannot be started and one that ends with a nonzero
// status or by a signal both give nullopt, while a successful tool that prints nothing gives an
// empty string.
std::optional<std::string> RunTool(const std::vector<std::string>& argv) {
    // ArgvOf needs writable strings, which the const parameter cannot give.
    std::vector<std::string> copy = argv;
    std::vector<char*> pointers = ArgvOf(copy);
    gchar* out = nullptr;
    gint status = 0;
    if (!g_spawn_sync(nullptr, pointers.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                      &out, nullptr, &status, nullptr)) {
        return std::nullopt;
    }
    std::string text = out ? out : "";
    g_free(out);
    if (!g_spawn_check_wait_status(status, nullptr)) {
        return std::nullopt;
    }
    return text;
}

bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunTool(argv).has_value();
}

// An empty path falls back to the environment variable. When the start fails, pid_ stays -1 and
// the destructor has no process to end.
ProgramRun::ProgramRun(std::string path, std::vector<std::string> arguments)
    : path_(std::move(path)) {
    if (path_.empty()) {
        const char* program = std::getenv("MARROWBAY_PROGRAM");
        path_ = program ? program : "";
    }
    std::vector<std::string> argv{path_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    gchar** environment = g_get_environ();
    // g_get_environ returns a copy, so the test's own environment keeps its value.
    // g_environ_setenv may reallocate the list, so its result has to replace the old pointer.
    environment = g_environ_setenv(environment, "MARROWBAY_TRACE", "1", TRUE);
    pid_ = SpawnWithOutput(argv, environment, &out_);
    g_strfreev(environment);
}

ProgramRun::~ProgramRun() {
    // The pid must be positive because kill(-1) would signal every process the user may signal.
    // After WaitForExit has reaped the child, the system may give its number to another process,
    // so exited_ keeps the signal away from it.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGTERM);
        int status = 0;
        if (!WaitForChild(pid_, Clock::now() + kPatience, &status)) {
            // SIGKILL cannot be caught or ignored, so the wait after it can block without a
            // deadline.
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    if (out_ >= 0) {
        close(out_);
    }
}

// Returns one line without its newline, or nullopt on timeout, on error or at the end of the
// output. A last piece without a newline stays in pending_ and is not returned.
std::optional<std::string> ProgramRun::ReadLine() {
    if (consumed_ < lines_.size()) {
        return lines_[consumed_++];
    }
    // One deadline covers all reads for this line, so output trickling in without a newline cannot
    // extend the wait.
    const auto deadline = Clock::now() + kPatience;
    while (out_ >= 0) {
        // One read may bring several lines or part of one, so the buffer is searched before
        // polling again. With "a\nb" pending, "a" is returned and "b" stays for the next call;
        // polling first could wait for data that has already arrived.
        const auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            lines_.push_back(pending_.substr(0, newline));
            pending_.erase(0, newline + 1);
            consumed_ = lines_.size();
            return lines_.back();
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{out_, POLLIN, 0};
        // Zero is a timeout and a negative value an error. When the program closes its end, poll
        // reports that too, and the read below then returns 0.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt; // the program closed its output
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

std::optional<std::string>
ProgramRun::WaitForLine(const std::function<bool(const std::string&)>& matches) {
    // Lines that do not match are consumed, so waits must follow the order in which the program
    // prints: a line skipped here is found afterwards only through Lines(). Each ReadLine call
    // starts a new kPatience, so the limit applies to the silence between lines, not to the whole
    // wait.
    while (auto line = ReadLine()) {
        if (matches(*line)) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProgramRun::WaitForLine(const std::string& prefix) {
    auto line = WaitForLine([&](const std::string& l) { return l.starts_with(prefix); });
    if (!line) {
        return std::nullopt;
    }
    // For the prefix "sandbox ", the line "sandbox on" gives "on". A line equal to the prefix
    // gives an empty string, which differs from nullopt.
    return line->substr(prefix.size());
}

// The status can be collected once: after the child is reaped, further calls return nullopt. After
// a timeout exited_ stays false, so the call can be repeated and the destructor still ends the
// program.
std::optional<int> ProgramRun::WaitForExit() {
    if (pid_ <= 0 || exited_) {
        return std::nullopt;
    }
    int status = 0;
    if (!WaitForChild(pid_, Clock::now() + kPatience, &status)) {
        return std::nullopt;
    }
    // Set before the status is examined, because a child killed by a signal has been reaped as
    // well.
    exited_ = true;
    if (!WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

// Returns with running_ false when openbox does not start, the display does not open or the claim
// does not appear in time. pid_ is kept in the latter two cases, so the destructor still ends the
// process.
WindowManager::WindowManager() {
    gchar** environment = g_get_environ();
    pid_ = SpawnWithOutput({"openbox"}, environment, nullptr);
    g_strfreev(environment);
    if (pid_ <= 0) {
        return;
    }
    // The window manager is ready once it has claimed the screen.
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return;
    }
    // False creates the atom if nobody has yet, so the polling can begin before the window manager
    // has used the name.
    const Atom check = XInternAtom(display.get(), "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = Clock::now() + kPatience;
    while (!running_ && Clock::now() < deadline) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Window managers following the EWMH convention put the id of a window of theirs in this
        // root property. While it is missing the call still succeeds, but with count 0, so count
        // decides.
        if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), check, 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            count == 1) {
            running_ = true;
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (!running_) {
            g_usleep(20'000);
        }
    }
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps openbox and holds the test until it is gone, so that it no longer has the screen
        // when a later WindowManager starts.
        waitpid(pid_, &status, 0);
    }
}

unsigned long FindWindowNamed(const std::string& title) {
    // Regular expression: the title exactly.
    std::string pattern = "^";
    for (char c : title) {
        // Escapes the characters with a meaning in regular expressions: "Save (1)" becomes "^Save
        // \(1\)$". Without the anchors, "Save" would also match "Save as".
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    pattern += '$';
    // xdotool gives up when a window goes away while it looks (a window of an earlier run being
    // torn down); then it looks again.
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        const auto out =
            RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", pattern});
        if (out) {
            // xdotool prints one decimal id per line and strtoul stops at the newline, so the
            // first of several matches is returned. Text without a number gives 0.
            return std::strtoul(out->c_str(), nullptr, 10);
        }
        g_usleep(50'000);
    }
    return 0;
}

// Gives an empty string when there is no display, the window is gone, or the property is missing
// or not of type UTF8_STRING.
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
    // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes. In 8-bit format count
    // is the number of bytes, which gives the title its length.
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

// Visits the window before its children, down the whole tree. A window with both properties adds
// two entries, often equal, so the size of the list is not the number of windows.
void CollectTitles(Display* display, Window window, std::vector<std::string>& titles) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    for (const Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Any type is accepted because WM_NAME may be STRING or another text encoding; the bytes
        // are kept unconverted. The format check ensures that count means bytes.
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
    // Zero means the query failed, for example because the window has just gone; its titles read
    // so far stay in the list.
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
    // When the type differs from the one wanted, the call still succeeds but hands over no items.
    // At most 1024 items are read.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, wanted, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
        // An item takes sizeof(long) bytes in this buffer, 8 on 64-bit Linux, although it is 32
        // bits wide in the protocol. Stepping by a 32-bit type would split each item in two there.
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
        // An atom the server cannot name becomes an empty string, so the names keep the positions
        // of the atoms.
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
    // Accepts any type, so CARDINAL, WINDOW and ATOM lists can all be read as numbers. Properties
    // in 8-bit or 16-bit format give an empty list.
    return PropertyItems(display.get(), window, property, AnyPropertyType);
}

namespace {

// Appends the window before its descendants. If A lies below B and A contains A1, the order is A,
// A1, B, which is the order of painting.
void CollectShown(Display* display, Window window, std::vector<ShownWindow>& shown) {
    XWindowAttributes attributes{};
    // A window is viewable only if it and all its ancestors are mapped, so nothing below an
    // unviewable window can show and the whole branch is skipped.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return;
    }
    const std::vector<long> types = PropertyItems(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // A window without a type is left out, but its children are still visited: the program's
    // window usually sits inside a window manager's frame, and the id recorded is then the
    // program's, not the frame's.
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
        XGrabServer(display.get()); // one picture of the screen, not one that changes meanwhile
        // Must use the connection that holds the grab: the server keeps requests from other
        // connections waiting until it is released, so a helper opening its own would hang here.
        CollectShown(display.get(), DefaultRootWindow(display.get()), shown);
        // This request is only queued in Xlib; closing the connection at the end of this block
        // sends it.
        XUngrabServer(display.get());
    }
    return shown;
}

OtherProgramWindow::OtherProgramWindow(const std::string& title) {
    // This connection does not come from OpenDisplay, so the handler is installed here too.
    XSetErrorHandler(IgnoreXError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    // The connection is kept for the object's lifetime because the server destroys a client's
    // windows when its connection closes. Without a connection display_ stays null and Id() is 0.
    display_ = display;
    const int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 640, 480, 0,
                                  BlackPixel(display, screen), WhitePixel(display, screen));
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Both properties are set before mapping, so a window manager finds them when it first handles
    // the window.
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    const Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    // In 32-bit format Xlib reads longs, and Atom is an unsigned long, so its address can be
    // passed directly.
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&normal), 1);
    XMapRaised(display, window_);
    // Waits until the server has processed the requests. A window manager may map the window
    // itself after intercepting the request, so the window can become visible somewhat later than
    // the constructor returns.
    XSync(display, False);
}

OtherProgramWindow::~OtherProgramWindow() {
    if (auto* display = static_cast<Display*>(display_)) {
        XDestroyWindow(display, window_);
        XCloseDisplay(display);
    }
}

// True means the event was handed to Xlib for sending, not that the window exists or has closed:
// an error for a missing window is swallowed by the handler, and a program may refuse the request.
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
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    const bool sent = XSendEvent(display.get(), window, False, NoEventMask, &event) != 0;
    XSync(display.get(), False);
    return sent;
}

// Decimal, the base in which FindWindowNamed reads ids back; the window 0x1a0 becomes "416".
std::string WindowArgument(unsigned long window) {
    return std::to_string(window);
}

} // namespace marrowbay::testing
