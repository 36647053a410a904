/*
 * Starts a program in a sway session and watches it from outside, while other functions list
 * windows, send keys and take pictures. Windows come from the tree that swaymsg prints, trace
 * lines from the program's standard output through a pipe, and page reports from a log file in a
 * folder made for that run. Trace lines and reports each have a cursor that only moves forward, so
 * a wait looks at what no earlier wait has consumed, and the order of waits in a test matters. The
 * waits give up after kPatience and tell the caller by their result.
 */
#include "tests/wayland/support/wayland_session.h"

#include "framework/gobject_ptr.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace marrowbay::testing {

namespace {

using Clock = std::chrono::steady_clock;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The pointers lead into the caller's strings, so argv must stay alive and unchanged while they
// are used. The null at the end is how the spawn functions find the end of the list.
std::vector<char*> ArgvOf(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs a tool to its end; its standard output, or nullopt when it failed.
std::optional<std::string> RunTool(std::vector<std::string> argv) {
    std::vector<char*> pointers = ArgvOf(argv);
    gchar* out = nullptr;
    gint status = 0;
    if (!g_spawn_sync(nullptr, pointers.data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, &out, nullptr, &status, nullptr)) {
        return std::nullopt;
    }
    // Takes ownership before the exit status is checked, so the output is freed on the failure
    // return too.
    GCharPtr owned(out);
    if (!g_spawn_check_wait_status(status, nullptr)) {
        return std::nullopt;
    }
    return std::string(owned ? owned.get() : "");
}

void Spin() {
    g_usleep(50'000);
}

// Empty text stands for a property that is missing, null or of another type, so callers need no
// check of their own.
std::string StringProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) {
        return {};
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    return text ? text.get() : "";
}

// Zero stands for a missing or non-numeric property; for an array's length this means no children
// are visited.
int NumberProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_is_number(value.get()) ? jsc_value_to_int32(value.get()) : 0;
}

// Walks the tree depth first, adding a node before its children. Being floating is inherited: an
// entry of "floating_nodes" gets true, and whatever lies in its own "nodes" keeps true, however
// deep.
void CollectWindows(JSCValue* node, bool floating, std::vector<SwayWindow>& windows) {
    const std::string type = StringProperty(node, "type");
    GObjectPtr<JSCValue> shell = adopt(jsc_value_object_get_property(node, "shell"));
    // Containers that only group windows have type "con" as well; a string in "shell" is what
    // marks a node as a real window.
    if ((type == "con" || type == "floating_con") && shell && jsc_value_is_string(shell.get())) {
        SwayWindow window;
        window.title = StringProperty(node, "name");
        window.appId = StringProperty(node, "app_id");
        window.shell = StringProperty(node, "shell");
        GObjectPtr<JSCValue> focused = adopt(jsc_value_object_get_property(node, "focused"));
        window.focused = focused && jsc_value_to_boolean(focused.get());
        window.floating = floating;
        GObjectPtr<JSCValue> rect = adopt(jsc_value_object_get_property(node, "rect"));
        if (rect && jsc_value_is_object(rect.get())) {
            window.width = NumberProperty(rect.get(), "width");
            window.height = NumberProperty(rect.get(), "height");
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

// Takes the first word as the event and splits each later word at its first '='. "load page=130
// score=0" gives the event "load" and the fields page "130" and score "0". A word without '=' is
// passed over, a repeated name keeps its last value, and a value cannot contain white space.
PageReport ParseReport(const std::string& line) {
    PageReport report;
    std::istringstream in(line);
    in >> report.event;
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq != std::string::npos) {
            report.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return report;
}

} // namespace

// A missing field gives -1, so a condition such as "keys greater than 0" is false for a report
// that does not carry it. Text that does not begin with a number gives 0.
int PageReport::Number(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? -1 : std::atoi(found->second.c_str());
}

// Each call runs swaymsg again, so the result is a snapshot of one moment. It is also empty when
// the tool fails or prints no JSON object.
std::vector<SwayWindow> SwayWindows() {
    std::vector<SwayWindow> windows;
    const auto tree = RunTool({"swaymsg", "-r", "-t", "get_tree"});
    if (!tree) {
        return windows;
    }
    GObjectPtr<JSCContext> context = adopt(jsc_context_new());
    GObjectPtr<JSCValue> root = adopt(jsc_value_new_from_json(context.get(), tree->c_str()));
    if (root && jsc_value_is_object(root.get())) {
        CollectWindows(root.get(), false, windows);
    }
    return windows;
}

std::optional<SwayWindow> WaitForWindow(const std::string& title,
                                        const std::function<bool(const SwayWindow&)>& condition) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        for (const SwayWindow& window : SwayWindows()) {
            // Title and condition must hold for the same window in the same snapshot. Several
            // windows can share a title, as a main window and its message box do, and the
            // condition tells them apart.
            if (window.title == title && condition(window)) {
                return window;
            }
        }
        Spin();
    }
    return std::nullopt;
}

bool WaitUntilGone(const std::string& title) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        bool present = false;
        for (const SwayWindow& window : SwayWindows()) {
            // One window with this title is enough to go on waiting, even when another one with
            // the same title has closed.
            present = present || window.title == title;
        }
        if (!present) {
            return true;
        }
        Spin();
    }
    return false;
}

bool TypeKeys(const std::string& keys) {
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
    // Counted before the keys are sent: a quick reply would otherwise be counted as an old one and
    // the wait would run out. With 3 lines here, the answer is there once the file has 4.
    const std::size_t before = replies().size();
    {
        // The inner scope closes the stream, which flushes the line, before the wait for its reply
        // begins.
        std::ofstream fifo(in);
        fifo << keys << '\n';
    }
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        const auto lines = replies();
        if (lines.size() > before) {
            EXPECT_EQ(lines.back(), "ok") << keys;
            return lines.back() == "ok";
        }
        g_usleep(10'000);
    }
    ADD_FAILURE() << "the keyboard did not type " << keys;
    return false;
}

void Screenshot(const std::string& name) {
    const std::string folder = Environment("MARROWBAY_SCREENSHOT_DIR");
    if (folder.empty()) {
        return;
    }
    // A window listed by the compositor may not have drawn yet: a screen of one colour (a few
    // kilobytes as PNG) is taken again, a few times. Only a picture for people to look at.
    const std::string path = folder + "/" + name + ".png";
    // With a pause of 50 ms after each try this adds up to about two seconds, plus the time grim
    // takes. When the tries run out, the last picture stays and no failure is recorded.
    for (int attempt = 0; attempt < 40; ++attempt) {
        RunTool({"grim", path});
        GStatBuf info{};
        if (g_stat(path.c_str(), &info) == 0 && info.st_size > 8 * 1024) {
            return;
        }
        Spin();
    }
}

WaylandProgram::WaylandProgram(std::vector<std::string> arguments, const std::string& policy) {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    GCharPtr folder(
        g_build_filename(tmp.empty() ? g_get_tmp_dir() : tmp.c_str(), "program-XXXXXX", nullptr));
    // Replaces the X's in the buffer itself, so the folder's real name can be read from it only
    // after this call.
    if (g_mkdtemp(folder.get()) == nullptr) {
        ADD_FAILURE() << "no folder for the program's files";
        return;
    }
    folder_ = folder.get();
    const std::string program = Environment("MARROWBAY_PROGRAM");
    const std::string hook =
        Environment("MARROWBAY_BINARY_DIR") + "/tests/pages/libmarrowbay-page-hook.so";
    if (program.empty() || !g_file_test(hook.c_str(), G_FILE_TEST_EXISTS)) {
        ADD_FAILURE() << "needs MARROWBAY_PROGRAM and the page hook " << hook;
        return;
    }
    // Creates the log empty before the program starts, so a read that comes before the first
    // report finds a file with nothing in it.
    std::ofstream(folder_ + "/page.log", std::ios::trunc).flush();

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers = ArgvOf(argv);
    // A copy of the environment: the settings below reach the program and leave the test process
    // as it was.
    gchar** environment = g_get_environ();
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"MARROWBAY_TRACE", "1"},
             {"GTK_MODULES", hook},
             {"MARROWBAY_HOOK_LOG", folder_ + "/page.log"},
             {"MARROWBAY_HOOK_POLICY", policy}}) {
        // The call may move the list, so its result must replace the old pointer. TRUE lets these
        // values win over inherited ones.
        environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    }
    const int errors =
        open((folder_ + "/stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    GPid pid = 0;
    GError* error = nullptr;
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit status for waitpid, on which WaitForExit and the
    // destructor depend. Standard output arrives through the pipe in out_, standard error goes
    // straight to the file.
    const gboolean started = g_spawn_async_with_pipes_and_fds(
        nullptr, pointers.data(), environment, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, -1, -1,
        errors, nullptr, nullptr, 0, &pid, nullptr, &out_, nullptr, &error);
    g_strfreev(environment);
    if (errors >= 0) {
        // The program has its own duplicate by now, so this process no longer needs the
        // descriptor.
        close(errors);
    }
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << ": " << (error ? error->message : "");
        g_clear_error(&error);
        return;
    }
    pid_ = pid;
}

WaylandProgram::~WaylandProgram() {
    // Once WaitForExit has reaped the program, its process number may belong to another process,
    // so it must not be signalled again.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Blocks until the program has ended, and so leaves no zombie behind.
        waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) {
        close(out_);
    }
}

// Adds at most one line to trace_ per call. Lines already buffered are handed out before the clock
// is looked at, so they are not lost to a passed deadline. After reading "loaded a\nnav" it stores
// "loaded a" and keeps "nav" in pending_ until the rest arrives.
bool WaylandProgram::ReadTrace(Clock::time_point deadline) {
    while (out_ >= 0) {
        const auto newline = pending_.find('\n');
        if (newline != std::string::npos) {
            trace_.push_back(pending_.substr(0, newline));
            pending_.erase(0, newline + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A negative timeout would make poll wait without limit, so a passed deadline has to end
        // here.
        if (left.count() <= 0) {
            return false;
        }
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            return false; // the program closed its output
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    return false;
}

std::optional<std::string> WaylandProgram::WaitForTrace(const std::string& prefix) {
    const auto deadline = Clock::now() + kPatience;
    while (true) {
        while (traceSeen_ < trace_.size()) {
            // The cursor moves on before the test, so a matching line is consumed and so are those
            // passed over. After a wait for "loaded ", an earlier "navigate " line can no longer
            // be found.
            const std::string& line = trace_[traceSeen_++];
            if (line.starts_with(prefix)) {
                return line.substr(prefix.size());
            }
        }
        if (!ReadTrace(deadline)) {
            return std::nullopt;
        }
    }
}

void WaylandProgram::ReadReports() {
    std::ifstream in(folder_ + "/page.log", std::ios::binary);
    // Goes on where the last read ended. The file is opened in binary mode so that the count of
    // characters read is also the offset in the file.
    in.seekg(static_cast<std::streamoff>(reportBytes_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    reportBytes_ += chunk.size();
    reportPending_ += chunk;
    for (auto newline = reportPending_.find('\n'); newline != std::string::npos;
         newline = reportPending_.find('\n')) {
        const std::string line = reportPending_.substr(0, newline);
        // What follows the last newline stays for the next call: "tick ti" now and "cks=5" with
        // its newline later become one report.
        reportPending_.erase(0, newline + 1);
        if (line != "hooked" && !line.starts_with("alert ")) {
            reports_.push_back(ParseReport(line));
        }
    }
}

std::optional<PageReport>
WaylandProgram::WaitForPage(const std::function<bool(const PageReport&)>& condition) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        ReadReports();
        while (reportsSeen_ < reports_.size()) {
            // Set for every report looked at, matching or not, so after a timeout latest_ is the
            // last one that was judged. Reports behind a match stay unread for the next wait.
            latest_ = reports_[reportsSeen_++];
            if (condition(latest_)) {
                return latest_;
            }
        }
        g_usleep(20'000);
    }
    return std::nullopt;
}

// An empty result has several causes: the program never started, was already reaped, did not end
// in time, or was ended by a signal. Only a normal exit gives a number.
std::optional<int> WaylandProgram::WaitForExit() {
    if (pid_ <= 0 || exited_) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Tells the destructor that there is nothing left to signal or wait for.
            exited_ = true;
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        // An interrupted call is tried again; another error will not go away by waiting.
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        g_usleep(20'000);
    }
    return std::nullopt;
}

// Reads the whole file anew on each call, so while the program runs the text holds only what it
// has written so far.
std::string WaylandProgram::Errors() const {
    std::ifstream in(folder_ + "/stderr.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ToolkitWarnings(const std::string& errors) {
    std::vector<std::string> found;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        for (const char* domain : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "GdkPixbuf-"}) {
            if (line.starts_with(domain) && (line.find("-CRITICAL") != std::string::npos ||
                                             line.find("-WARNING") != std::string::npos)) {
                found.push_back(line);
            }
        }
        // A message too, when it says a window cannot be placed.
        if (line.find("not be able to position") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace marrowbay::testing
