// SPDX-License-Identifier: MIT

#include "tests/support/process.h"

#include "framework/gobject_ptr.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace marrowbay::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the given strings, so the vector must stay alive and unchanged until the
// spawn call is over. The callers pass a copy because data() has to be writable. The closing null
// marks the end of the list.
std::vector<char*> ArgvOf(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::optional<std::string> RunTool(const std::vector<std::string>& argv, std::string* problem) {
    std::vector<std::string> copy = argv;
    std::vector<char*> pointers = ArgvOf(copy);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    GErrorOut error;
    const gboolean ran = g_spawn_sync(nullptr, pointers.data(), nullptr, G_SPAWN_SEARCH_PATH,
                                      nullptr, nullptr, &out, &err, &status, error);
    GCharPtr ownedOut(out);
    GCharPtr ownedErr(err);
    if (!ran) {
        if (problem) {
            *problem = error.message();
        }
        return std::nullopt;
    }
    // A successful spawn only means that the tool ran; a nonzero exit status or death by a signal
    // is caught here.
    if (!g_spawn_check_wait_status(status, nullptr)) {
        if (problem) {
            *problem = ownedErr && *ownedErr ? ownedErr.get() : "failed";
        }
        return std::nullopt;
    }
    return std::string(ownedOut ? ownedOut.get() : "");
}

bool RunToolOrFail(const std::string& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string problem;
    const bool ok = RunTool(argv, &problem).has_value();
    EXPECT_TRUE(ok) << tool << " failed: " << problem;
    return ok;
}

bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunTool(argv).has_value();
}

int StartProcess(const std::vector<std::string>& argv, const EnvironmentPairs& environment,
                 int* out, const std::string& errorFile) {
    std::vector<std::string> copy = argv;
    std::vector<char*> pointers = ArgvOf(copy);
    // This is a copy, so the test's own environment stays as it is. Each pair overwrites an
    // earlier value of the same name, so the last one wins.
    gchar** env = g_get_environ();
    for (const auto& [name, value] : environment) {
        env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
    }
    // O_CLOEXEC keeps the descriptor itself from leaking into the child, which gets it only as its
    // standard input and, without a pipe, as its standard output.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int err = errorFile.empty()
                        ? -1
                        : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    GPid pid = -1;
    GErrorOut error;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself, and waitpid could not
    // report its end or status.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    // A closed pipe would kill a child that writes later, so output nobody reads goes nowhere.
    const gboolean started = g_spawn_async_with_pipes_and_fds(
        nullptr, pointers.data(), env, flags, nullptr, nullptr, null, out ? -1 : null, err, nullptr,
        nullptr, 0, &pid, nullptr, out, nullptr, error);
    g_strfreev(env);
    // The child has its own copies of these descriptors, so the parent's can go whether or not the
    // start succeeded.
    if (err >= 0) {
        close(err);
    }
    close(null);
    if (!started) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << error.message();
        return -1;
    }
    return pid;
}

bool WaitForChild(int pid, Clock::time_point deadline, int* status) {
    // Polls every 20 ms rather than blocking, so the deadline can be kept. A deadline already past
    // returns false without looking at the child.
    while (Clock::now() < deadline) {
        const int result = waitpid(pid, status, WNOHANG);
        if (result == pid) {
            return true;
        }
        // An interrupted call is tried again; other errors, such as the process not being a child
        // of the test, end the wait.
        if (result < 0 && errno != EINTR) {
            return false;
        }
        g_usleep(20'000);
    }
    return false;
}

void StopProcess(int pid, int signal) {
    // To kill(), 0 means the whole process group and -1 every process it may signal, so the id of
    // a failed start must stop here.
    if (pid <= 0) {
        return;
    }
    kill(pid, signal);
    int status = 0;
    if (!WaitForChild(pid, Clock::now() + kPatience, &status)) {
        // SIGKILL cannot be caught or ignored, so the wait without a deadline is acceptable here.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

std::vector<int> DescendantsOf(int root) {
    // The parent of every process is collected in one pass over /proc, then the tree is walked
    // from root. It is a snapshot: processes started later are not in it.
    std::multimap<int, int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (comm) state ppid ...": the command may hold spaces, its ")" is the last one.
        const auto close = line.rfind(')');
        // A process that ended after the folder was listed gives an empty line and is skipped.
        if (close == std::string::npos) {
            continue;
        }
        // For "12 (a) b) S 7" the rest is " S 7", so the state is S and the parent 7.
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        children.emplace(parent, static_cast<int>(std::stol(name)));
    }
    std::vector<int> found;
    std::vector<int> queue = {root};
    while (!queue.empty()) {
        // Taking from the back goes down one branch before the next. The root itself is not in the
        // result.
        const int next = queue.back();
        queue.pop_back();
        const auto [from, to] = children.equal_range(next);
        for (auto it = from; it != to; ++it) {
            found.push_back(it->second);
            queue.push_back(it->second);
        }
    }
    return found;
}

} // namespace marrowbay::testing
