/*
 * Runs the program as a separate process under a window manager and follows it through a log file
 * that the page hook is told to write. ReadReports turns new log lines into alerts_ and states_;
 * WaitFor and WaitForAlert poll it and consume those lists in order through cursor_ and
 * alerts_seen_. Keys go out through xdotool, and Type ties the two sides together by waiting for
 * the page's own key count to rise. Nothing is read in the background: reports are taken in only
 * while one of these methods runs.
 */
#include "tests/pages/support/program_session.h"

#include "framework/gobject_ptr.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace marrowbay::testing {

namespace {

// Generous: the program starts a web engine, and the machine may be busy.
constexpr gint64 kPatienceUs = 90 * G_USEC_PER_SEC;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Blocks until the command ends. True needs both a successful start and exit status 0; out is
// filled in either case, with "" when there is no output.
bool Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    gchar* text = nullptr;
    gint status = 0;
    GErrorOut error;
    const bool ran =
        g_spawn_sync(nullptr, args.data(), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                     nullptr, nullptr, &text, nullptr, &status, error);
    GCharPtr owned(text);
    if (out) {
        *out = owned ? owned.get() : "";
    }
    return ran && g_spawn_check_wait_status(status, nullptr);
}

GPid Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
           const std::string& errorFile) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    gchar** env = g_get_environ();
    for (const auto& entry : extraEnv) {
        // Split at the first '=' only, so a value may contain more of them:
        // "MARROWBAY_HOOK_POLICY=m => 0.5" sets the value "m => 0.5".
        const auto eq = entry.find('=');
        env =
            g_environ_setenv(env, entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), TRUE);
    }
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    GPid pid = 0;
    GErrorOut error;
    const gboolean started = g_spawn_async_with_fds(
        nullptr, args.data(), env, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH), nullptr, nullptr,
        &pid, null, null, err >= 0 ? err : null, error);
    g_strfreev(env);
    // The child has its own copies of the descriptors, so the parent's can be closed whether or
    // not the start succeeded.
    if (err >= 0) {
        close(err);
    }
    close(null);
    if (!started) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << error.message();
        return 0;
    }
    return pid;
}

void Stop(GPid pid) {
    // Start returns 0 on failure, and kill with 0 would signal the test's own process group.
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        g_spawn_close_pid(pid);
    }
}

// The text of a JSON string literal (as JSON.stringify writes ASCII text).
std::string JsonText(const std::string& literal) {
    std::string out;
    // The bounds leave out the surrounding quotes.
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        char c = literal[i];
        if (c != '\\' || i + 2 >= literal.size()) {
            out += c;
            continue;
        }
        c = literal[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'u':
            out += static_cast<char>(std::strtol(literal.substr(i + 1, 4).c_str(), nullptr, 16));
            i += 4;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The first word is the event and the rest are name=value fields parted by blanks, so a value
// cannot hold a blank. "key keys=3 Layer1=100,60,v" gives event "key" and two fields; words
// without '=' are dropped, and a repeated name keeps its last value.
PageState Parse(const std::string& line) {
    PageState state;
    std::istringstream in(line);
    in >> state.event;
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq != std::string::npos) {
            state.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return state;
}

// A part that is not a number becomes 0: "100,60,v" gives 100, 60, 0.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        numbers.push_back(std::atoi(part.c_str()));
    }
    return numbers;
}

void Spin(int milliseconds) {
    g_usleep(static_cast<gulong>(milliseconds) * 1000);
}

} // namespace

std::string PageState::Field(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

// -1 marks a missing field, which keeps it apart from a reported 0.
int PageState::Number(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? -1 : std::atoi(found->second.c_str());
}

int PageState::Left(const std::string& id) const {
    const auto found = fields.find(id);
    return found == fields.end() ? -1 : Numbers(found->second).at(0);
}

int PageState::Top(const std::string& id) const {
    const auto found = fields.find(id);
    return found == fields.end() ? -1 : Numbers(found->second).at(1);
}

// The flag is the last character of "100,60,v". A missing field counts as not visible.
bool PageState::Visible(const std::string& id) const {
    const auto found = fields.find(id);
    return found != fields.end() && found->second.size() > 1 && found->second.back() == 'v';
}

ProgramSession::ProgramSession(const std::string& policy) {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    folder_ = tmp.empty() ? g_get_tmp_dir() : tmp;
    log_ = folder_ + "/page-reports.log";
    // Emptied before the program starts, so reports of an earlier session are not read as this
    // one's.
    std::ofstream(log_, std::ios::trunc).flush();
    const std::string program = Environment("MARROWBAY_PROGRAM");
    const std::string hook =
        Environment("MARROWBAY_BINARY_DIR") + "/tests/pages/libmarrowbay-page-hook.so";
    if (program.empty() || !g_file_test(hook.c_str(), G_FILE_TEST_EXISTS)) {
        ADD_FAILURE() << "needs MARROWBAY_PROGRAM and the page hook " << hook;
        // Both process ids are still 0 here, so Started() is false and the destructor stops
        // nothing.
        return;
    }

    // A window manager maximizes and focuses the program's window as on a desktop.
    window_manager_ = Start({"openbox"}, {}, folder_ + "/openbox.err");
    const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    std::string root;
    // A running window manager sets this property on the root window. The program is started after
    // 20 s even if it never appears.
    while (g_get_monotonic_time() < deadline &&
           !(Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &root) &&
             root.find("window id") != std::string::npos)) {
        Spin(50);
    }

    program_ = Start(
        {program},
        {"GTK_MODULES=" + hook, "MARROWBAY_HOOK_LOG=" + log_, "MARROWBAY_HOOK_POLICY=" + policy},
        folder_ + "/program.err");
}

ProgramSession::~ProgramSession() {
    Stop(program_);
    Stop(window_manager_);
}

void ProgramSession::ReadReports() {
    // Opened anew each time and read from the byte offset reached so far. A line may be caught
    // half written: "key ke" waits in pending_ until a later read brings the rest and its newline.
    std::ifstream in(log_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(read_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read_ += chunk.size();
    pending_ += chunk;
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (line.rfind("alert ", 0) == 0) {
            alerts_.push_back(JsonText(line.substr(6)));
        } else if (line.rfind("load ", 0) == 0 || line.rfind("key ", 0) == 0 ||
                   line.rfind("tick ", 0) == 0) {
            states_.push_back(Parse(line));
        }
    }
}

bool ProgramSession::WaitFor(const std::function<bool(const PageState&)>& condition,
                             const std::string& what) {
    ReadReports();
    // The report looked at last may already satisfy the condition, and no newer one need follow.
    // Two waits for the same thing can therefore both end on one report.
    if (cursor_ > 0 && condition(latest_)) {
        return true;
    }
    const gint64 deadline = g_get_monotonic_time() + kPatienceUs;
    while (g_get_monotonic_time() < deadline) {
        for (; cursor_ < states_.size(); ++cursor_) {
            latest_ = states_[cursor_];
            if (condition(latest_)) {
                // The return skips the loop's own increment; without this the next wait would look
                // at the same report again.
                ++cursor_;
                return true;
            }
        }
        Spin(20);
        ReadReports();
    }
    ADD_FAILURE() << "waited in vain for " << what << "; the page last reported: " << latest_.event
                  << " page=" << latest_.Field("page") << " keys=" << latest_.Field("keys")
                  << " score=" << latest_.Field("score") << " Layer1=" << latest_.Field("Layer1");
    return false;
}

// With no unread report, latest_ stays as it was.
void ProgramSession::CatchUp() {
    ReadReports();
    if (cursor_ < states_.size()) {
        cursor_ = states_.size();
        latest_ = states_.back();
    }
}

bool ProgramSession::WaitForAlert(const std::string& text) {
    const gint64 deadline = g_get_monotonic_time() + kPatienceUs;
    // An alert read earlier, during another wait, is taken at once.
    while (alerts_.size() <= alerts_seen_ && g_get_monotonic_time() < deadline) {
        ReadReports();
        Spin(20);
    }
    if (alerts_.size() <= alerts_seen_) {
        ADD_FAILURE() << "no alert came: " << text;
        return false;
    }
    EXPECT_EQ(alerts_[alerts_seen_], text);
    // The alert is used up even if its text differs, so the next call looks at the one after it.
    return alerts_[alerts_seen_++] == text;
}

bool ProgramSession::Type(const std::vector<std::string>& keys) {
    // The count must be current before the keys go out, or older presses would count towards the
    // target. From keys=4, three keys wait for 7 on the same page.
    CatchUp();
    const std::string page = latest_.Field("page");
    const int target = latest_.Number("keys") + static_cast<int>(keys.size());
    if (!Send(keys)) {
        return false;
    }
    return WaitFor(
        [&](const PageState& s) { return s.Field("page") == page && s.Number("keys") >= target; },
        std::to_string(keys.size()) + " key presses on " + page);
}

bool ProgramSession::Type(const std::string& letters) {
    std::vector<std::string> keys;
    for (char c : letters) {
        keys.emplace_back(1, c);
    }
    return Type(keys);
}

bool ProgramSession::Send(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    const bool ok = Run(argv);
    // Success means only that xdotool ran, not that the page has seen the keys.
    EXPECT_TRUE(ok) << "xdotool failed";
    return ok;
}

bool ProgramSession::PassTheSplashScreen() {
    // At most 20 presses. After each one the wait ends when a key is counted or more than five
    // ticks pass, so from tick 12 the next press comes at tick 18 at the earliest. A missing count
    // reads as -1 and also goes on.
    for (int i = 0; i < 20 && Latest().Number("keys") < 1; ++i) {
        const int ticks = Latest().Number("ticks");
        Send({"x"});
        WaitFor(
            [&](const PageState& s) {
                return s.Number("keys") >= 1 || s.Number("ticks") > ticks + 5;
            },
            "the key or a second");
    }
    return Latest().Number("keys") >= 1;
}

std::string ProgramSession::ShotFolder() const {
    const std::string dir = Environment("MARROWBAY_SCREENSHOT_DIR");
    return dir.empty() ? folder_ : dir;
}

bool ProgramSession::Screenshot(const std::string& name) {
    const std::string path = ShotFolder() + "/" + name + ".png";
    // Takes the whole display, other windows and dialogs included.
    const bool ok = Run({"import", "-window", "root", path});
    EXPECT_TRUE(ok) << "screenshot " << path;
    return ok;
}

} // namespace marrowbay::testing
