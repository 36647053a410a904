// SPDX-License-Identifier: MIT

#pragma once

// Running other programs from a test: tools run to their end, helpers started and stopped, and
// the limits on waiting for them. No GTK, no X11.

#include "tests/support/wait.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marrowbay::testing {

// The value of an environment variable, "" when it is not set.
std::string Environment(const char* name);

// Runs a tool to its end; its standard output, or nullopt when it failed (then *problem, when
// given, says why: the tool's standard error or why it could not start).
std::optional<std::string> RunTool(const std::vector<std::string>& argv,
                                   std::string* problem = nullptr);

// The tool with these arguments, run to its end; false, and a test failure with the tool's
// standard error, when it failed.
bool RunToolOrFail(const std::string& tool, const std::vector<std::string>& arguments);

// xdotool with these arguments; false when it failed.
bool Xdotool(const std::vector<std::string>& arguments);

using EnvironmentPairs = std::vector<std::pair<std::string, std::string>>;

// Starts argv (searched in PATH) with the test's environment and these extra NAME=VALUE pairs;
// its process id, or -1 (and a test failure) when it could not start. The caller reaps it. Its
// standard output comes back through a pipe in *out, or goes to /dev/null when out is null; its
// standard error goes to errorFile, or where the test's own goes when that is empty.
int StartProcess(const std::vector<std::string>& argv, const EnvironmentPairs& environment = {},
                 int* out = nullptr, const std::string& errorFile = {});

// Waits until the child ends, at most until the deadline; true (and *status) when it ended.
bool WaitForChild(int pid, std::chrono::steady_clock::time_point deadline, int* status);

// Sends the signal and reaps the child: after kPatience it is killed outright.
void StopProcess(int pid, int signal);

// The processes below this one (children, their children, ...), from /proc.
std::vector<int> DescendantsOf(int pid);

} // namespace marrowbay::testing
