// SPDX-License-Identifier: MIT
// A long session of the real program: hundreds of Start New Game with real Ctrl+N and level
// changes, every page loaded (the trace switch's "loaded" lines). The open files and threads of
// the program and of its web process must not grow with the number of pages: a page that leaves
// something behind would, over a long evening of play, take the engine down. The memory (PSS) is
// reported beside them, not asserted: memory figures belong to the benchmarks.

#include "tests/support/launcher.h"
#include "tests/support/program_facts.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCycles = 300;
constexpr int kEarly = 10;     // the count the end is held against
constexpr int kSwingEnd = 50;  // the first cycles give the normal swing
constexpr int kLevelEvery = 5; // every so many cycles the levels change too

// The pages' draws keep every creature where it is, so nothing catches the dog and no alert
// stops the page. The key "l" leads to the other level by its bare name, as the end of a level
// does.
constexpr const char* kPolicy = "(function () {"
                                "  window.addEventListener('keypress', function (e) {"
                                "    if (e.keyCode == 108) {"
                                "      location.href = /LEVEL2/i.test(location.pathname)"
                                "          ? 'Picture2.html' : 'Level2.html';"
                                "    }"
                                "  }, false);"
                                "  return function () { return 0.1; };"
                                "})()";

struct Usage {
    int files = 0;
    // Files under /proc and /sys: the engine's memory pressure monitor opens a few of these once,
    // some seconds after start, and keeps them, whatever the pages do.
    int systemFiles = 0;
    // Threads other than the pools that start late and grow to a bound of their own, whatever the
    // pages do (`IsPoolThread`).
    int threads = 0;
    std::string threadNames; // every thread's name, with its count, for a failure's message
    std::string fileNames;   // what every open file is, with its count, likewise
    // The files that are not under /proc and /sys.
    int OtherFiles() const { return files - systemFiles; }
    long pssKiB = 0;
    long rssKiB = 0;
};

// GLib's shared pools ("pool-..."), which grow by several while a loaded machine keeps their tasks
// waiting and shrink later; the script engine's garbage collector helpers and JIT worker, started
// the first time it collects or compiles in parallel, as many as the machine's cores allow.
bool IsPoolThread(const std::string& name) {
    return name.starts_with("pool-") || name == "HeapHelper" || name == "Collector Thread" ||
           name == "JITWorker";
}

Usage Measure(int pid) {
    Usage usage;
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    std::map<std::string, int> files;
    for (auto it = fs::directory_iterator(proc / "fd", error); !error && it != fs::end(it);
         it.increment(error)) {
        ++usage.files;
        std::error_code unreadable;
        const std::string target = fs::read_symlink(it->path(), unreadable).string();
        usage.systemFiles += target.starts_with("/proc/") || target.starts_with("/sys/");
        // Sockets, pipes and shared memory by their kind, not their number.
        ++files[target.substr(0, target.find(':'))];
    }
    for (const auto& [name, count] : files) {
        usage.fileNames += name + " x" + std::to_string(count) + "; ";
    }
    std::map<std::string, int> names;
    for (auto it = fs::directory_iterator(proc / "task", error); !error && it != fs::end(it);
         it.increment(error)) {
        std::string name;
        std::getline(std::ifstream(it->path() / "comm"), name);
        ++names[name];
        usage.threads += !IsPoolThread(name);
    }
    for (const auto& [name, count] : names) {
        usage.threadNames += name + " x" + std::to_string(count) + "; ";
    }
    std::ifstream rollup(proc / "smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.starts_with("Pss:")) {
            usage.pssKiB = std::atol(line.c_str() + 4);
        } else if (line.starts_with("Rss:")) {
            usage.rssKiB = std::atol(line.c_str() + 4);
        }
    }
    return usage;
}

// The children of a process with this command name (as /proc/PID/comm gives it, cut to 15).
// The processes below parent (children, theirs and so on) of that name: the web process runs
// under bubblewrap where the sandbox is on.
std::vector<int> DescendantsNamed(int parent, const std::string& name) {
    std::vector<std::pair<int, int>> parentOf; // (pid, ppid)
    std::vector<int> named;
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc", error); !error && it != fs::end(it);
         it.increment(error)) {
        const std::string pid = it->path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // One line; a process that ended meanwhile reads as nothing (a read through a stream
        // buffer iterator would throw instead).
        std::ifstream stat(it->path() / "stat");
        std::string text;
        std::getline(stat, text);
        const auto open = text.find('(');
        const auto close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        parentOf.emplace_back(std::stoi(pid), ppid);
        if (text.substr(open + 1, close - open - 1) == name.substr(0, 15)) {
            named.push_back(std::stoi(pid));
        }
    }
    const auto below = [&](int pid) {
        for (int depth = 0; depth < 16 && pid > 1; ++depth) {
            const auto entry = std::find_if(parentOf.begin(), parentOf.end(),
                                            [pid](const auto& p) { return p.first == pid; });
            if (entry == parentOf.end()) {
                return false;
            }
            pid = entry->second;
            if (pid == parent) {
                return true;
            }
        }
        return false;
    };
    std::vector<int> found;
    std::copy_if(named.begin(), named.end(), std::back_inserter(found), below);
    return found;
}

struct Sample {
    int cycle;
    Usage program;
    Usage web;
};

std::string Describe(const Sample& s) {
    char text[300];
    std::snprintf(text, sizeof text,
                  "cycle %3d: program %3d files (%d in /proc, /sys) %2d threads %6.1f MiB PSS "
                  "%6.1f MiB RSS; web process %3d files (%d in /proc, /sys) %2d threads %6.1f MiB "
                  "PSS %6.1f MiB RSS",
                  s.cycle, s.program.files, s.program.systemFiles, s.program.threads,
                  s.program.pssKiB / 1024.0, s.program.rssKiB / 1024.0, s.web.files,
                  s.web.systemFiles, s.web.threads, s.web.pssKiB / 1024.0, s.web.rssKiB / 1024.0);
    return text;
}

TEST(LongPlay, OpenFilesAndThreadsDoNotGrowWithThePagesPlayed) {
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    ASSERT_FALSE(PageHookPath().empty());
    ProgramOptions options;
    options.environment = PageHookEnvironment(kPolicy, "");
    // Every page plays its music for real: a page's sound is what left files behind.
    options.environment.emplace_back("MARROWBAY_HOOK_SOUNDS", "1");

    ProgramRun run(options);
    ASSERT_GT(run.Pid(), 0);
    int loads = 0;
    // Waits for the "loaded" line of the page whose address ends in key.
    const auto loaded = [&](const std::string& key) {
        const auto line = run.WaitForLine([&](const std::string& l) {
            return IsTraceLine(l, TraceKind::kLoaded) || IsTraceLine(l, TraceKind::kLoadFailed);
        });
        const bool ok =
            line && IsTraceLine(*line, TraceKind::kLoaded) && line->ends_with("/" + key);
        EXPECT_TRUE(ok) << "after " << loads << " pages, waiting for " << key << ": "
                        << line.value_or("no line");
        loads += ok;
        return ok;
    };
    ASSERT_TRUE(loaded(kFirstPageKey));
    const unsigned long window = FindWindowNamed("Marrowbay");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(window)}));

    std::vector<Sample> samples;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
        ASSERT_TRUE(loaded(kFirstPageKey)) << "cycle " << cycle;
        if (cycle % kLevelEvery == 0) {
            ASSERT_TRUE(Xdotool({"key", "l"}));
            ASSERT_TRUE(loaded("Level2.html")) << "cycle " << cycle;
            ASSERT_TRUE(Xdotool({"key", "l"}));
            ASSERT_TRUE(loaded("Picture2.html")) << "cycle " << cycle;
        }
        if (cycle >= kEarly && (cycle <= kSwingEnd || cycle == kCycles)) {
            const auto web = DescendantsNamed(run.Pid(), "WebKitWebProcess");
            ASSERT_EQ(web.size(), 1u) << "cycle " << cycle;
            samples.push_back({cycle, Measure(run.Pid()), Measure(web.front())});
        }
    }

    const Sample& early = samples.front();
    const Sample& last = samples.back();
    const auto [pssLow, pssHigh] = std::minmax_element(
        samples.begin(), samples.end() - 1, [](const Sample& a, const Sample& b) {
            return a.program.pssKiB + a.web.pssKiB < b.program.pssKiB + b.web.pssKiB;
        });
    std::printf("%d pages loaded\n%s\n%s\nPSS of both over cycles %d-%d: %.1f to %.1f MiB; "
                "after %d: %.1f MiB\n",
                loads, Describe(early).c_str(), Describe(last).c_str(), kEarly, kSwingEnd,
                (pssLow->program.pssKiB + pssLow->web.pssKiB) / 1024.0,
                (pssHigh->program.pssKiB + pssHigh->web.pssKiB) / 1024.0, kCycles,
                (last.program.pssKiB + last.web.pssKiB) / 1024.0);
    // Against the most the first cycles held: a page that leaves a file or a thread behind
    // would have added hundreds by now. Threads come and go with the engine's and GStreamer's
    // pools, by one or two; the web process's files were once seen one more on a loaded machine
    // (a failure names them all). The files under /proc and /sys are left out of that comparison:
    // the engine's memory pressure monitor opens its few some seconds after start, which a fast
    // machine reaches only after the first cycles, a slow one before them. They are held to a
    // bound that one left behind per page would pass many times over.
    int programFiles = 0;
    int webFiles = 0;
    int programThreads = 0;
    int webThreads = 0;
    for (auto it = samples.begin(); it != samples.end() - 1; ++it) {
        programFiles = std::max(programFiles, it->program.OtherFiles());
        webFiles = std::max(webFiles, it->web.OtherFiles());
        programThreads = std::max(programThreads, it->program.threads);
        webThreads = std::max(webThreads, it->web.threads);
    }
    constexpr int kPoolSwing = 2;
    constexpr int kMostSystemFiles = 20;
    constexpr int kFileSwing = 2;
    EXPECT_LE(last.program.OtherFiles(), programFiles + kFileSwing)
        << "early: " << early.program.fileNames << "\nlast: " << last.program.fileNames;
    EXPECT_LE(last.web.OtherFiles(), webFiles + kFileSwing)
        << "early: " << early.web.fileNames << "\nlast: " << last.web.fileNames;
    EXPECT_LE(last.program.systemFiles, kMostSystemFiles);
    EXPECT_LE(last.web.systemFiles, kMostSystemFiles);
    EXPECT_LE(last.program.threads, programThreads + kPoolSwing)
        << "early: " << early.program.threadNames << "\nlast: " << last.program.threadNames;
    EXPECT_LE(last.web.threads, webThreads + kPoolSwing)
        << "early: " << early.web.threadNames << "\nlast: " << last.web.threadNames;
}

} // namespace
} // namespace marrowbay::testing
