// SPDX-License-Identifier: MIT

#pragma once

// Starting what a test runs beside itself: a window manager on the test's X display, and the
// real program (MARROWBAY_PROGRAM), traced, optionally with the page hook (tests/pages/hook)
// loaded into it, whose reports of the pages' state are read back here.

#include "tests/support/process.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marrowbay::testing {

// A window manager (openbox, or another one) on the test's display, for real maximizing, focus
// and frames; ready once it has claimed the screen. Its messages are dropped.
class WindowManager {
  public:
    // openbox unless another command is given, with these NAME=VALUE pairs in its environment.
    explicit WindowManager(std::vector<std::string> command = {"openbox"},
                           const EnvironmentPairs& environment = {});
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();
    bool Running() const { return running_; }

  private:
    int pid_ = -1;
    bool running_ = false;
};

// Every member has an initialiser, so that a designated initialiser may leave any of them out.
struct ProgramOptions {
    // What runs (searched in PATH); empty: the program itself (MARROWBAY_PROGRAM).
    std::string path = {};
    std::vector<std::string> arguments = {};
    // NAME=VALUE pairs added to the test's environment.
    EnvironmentPairs environment = {};
    // Whether the program traces (MARROWBAY_TRACE=1) to a pipe read by WaitForLine; otherwise its
    // standard output goes nowhere.
    bool trace = true;
    // Where its standard error goes; empty: the test's own.
    std::string errorFile = {};
};

// The real program (MARROWBAY_PROGRAM unless another path is given) with its standard output read
// line by line. The program is ended if it is still running at the end.
class ProgramRun {
  public:
    explicit ProgramRun(ProgramOptions options = {});
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    const std::string& Path() const { return path_; }
    int Pid() const { return pid_; }
    // The next line of its output that satisfies the predicate; lines before it are skipped.
    std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& matches);
    // The next line starting with prefix, without the prefix.
    std::optional<std::string> WaitForLine(const std::string& prefix);
    // Whether a line starting with prefix has come since the last line waited for, without
    // waiting for one; the line stays for WaitForLine.
    bool HasPrinted(const std::string& prefix);
    // Lines read so far (including skipped ones).
    const std::vector<std::string>& Lines() const { return lines_; }
    // Its exit status once it has ended by itself; nullopt when it does not end or was killed.
    std::optional<int> WaitForExit();

  private:
    std::optional<std::string> ReadLine();

    std::string path_;
    int pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t consumed_ = 0;
    bool exited_ = false;
};

// The page hook, built beside the tests; "" (and a test failure) when it is not there.
std::string PageHookPath();
// The environment that loads the hook into the program: the pages' Math.random answered by the
// policy (a JavaScript function (mover) -> u), their reports appended to the log file.
EnvironmentPairs PageHookEnvironment(const std::string& policy, const std::string& log);

// One report of the page: its event ("load", "key", "tick") and fields ("page", "keys", "score",
// "Layer1" = "100,60,v" ...).
struct PageReport {
    std::string event;
    std::map<std::string, std::string> fields;

    std::string Field(const std::string& name) const;
    int Number(const std::string& name) const; // -1 when missing
    // A sprite's left and top (-1 when missing); visible or not.
    int Left(const std::string& id) const;
    int Top(const std::string& id) const;
    bool Visible(const std::string& id) const;
};

// The hook's log as it grows: the reports and the alerts' texts, in order.
class PageReportLog {
  public:
    explicit PageReportLog(std::string path);
    const std::string& Path() const { return path_; }
    // Reads what was appended since the last call.
    void Read();
    const std::vector<PageReport>& Reports() const { return reports_; }
    const std::vector<std::string>& Alerts() const { return alerts_; }

  private:
    std::string path_;
    std::size_t read_ = 0;
    std::string pending_;
    std::vector<PageReport> reports_;
    std::vector<std::string> alerts_;
};

} // namespace marrowbay::testing
