// SPDX-License-Identifier: MIT

#include "tests/support/launcher.h"

#include "framework/gobject_ptr.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <iterator>
#include <jsc/jsc.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace marrowbay::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The text of a JSON string literal, as the engine's own JSON parser reads it.
std::string JsonText(const std::string& literal) {
    GObjectPtr<JSCContext> context = adopt(jsc_context_new());
    GObjectPtr<JSCValue> value = adopt(jsc_value_new_from_json(context.get(), literal.c_str()));
    if (!value || !jsc_value_is_string(value.get())) {
        // Text that is not a JSON string is handed back as it came, so a test still sees what was
        // logged.
        return literal;
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    return text ? text.get() : "";
}

PageReport ParseReport(const std::string& line) {
    PageReport report;
    std::istringstream in(line);
    in >> report.event;
    std::string field;
    while (in >> field) {
        // Only the first "=" splits, so "Layer1=100,60,v" becomes the key "Layer1" with the value
        // "100,60,v". A word without "=" is skipped, and since words end at white space, a value
        // cannot contain any.
        const auto eq = field.find('=');
        if (eq != std::string::npos) {
            report.fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return report;
}

// The n-th of the comma-separated numbers of a field; -1 when the field is missing.
int NumberAt(const std::map<std::string, std::string>& fields, const std::string& name,
             std::size_t n) {
    const auto found = fields.find(name);
    if (found == fields.end()) {
        return -1;
    }
    std::vector<int> numbers;
    std::istringstream in(found->second);
    for (std::string part; std::getline(in, part, ',');) {
        // atoi gives 0 for the trailing letter: "100,60,v" becomes 100, 60, 0, so only the first
        // two positions mean anything.
        numbers.push_back(std::atoi(part.c_str()));
    }
    // Only a missing field yields -1; a field with too few parts makes at() throw
    // std::out_of_range.
    return numbers.at(n);
}

} // namespace

WindowManager::WindowManager(std::vector<std::string> command,
                             const EnvironmentPairs& environment) {
    pid_ = StartProcess(command, environment, nullptr, "/dev/null");
    if (pid_ <= 0) {
        return;
    }
    running_ = WaitForWindowManager();
}

WindowManager::~WindowManager() {
    StopProcess(pid_, SIGTERM);
}

ProgramRun::ProgramRun(ProgramOptions options) : path_(std::move(options.path)) {
    if (path_.empty()) {
        path_ = Environment("MARROWBAY_PROGRAM");
    }
    std::vector<std::string> argv{path_};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    if (options.trace) {
        options.environment.emplace_back("MARROWBAY_TRACE", "1");
    }
    pid_ =
        StartProcess(argv, options.environment, options.trace ? &out_ : nullptr, options.errorFile);
}

ProgramRun::~ProgramRun() {
    // After WaitForExit has reaped the child, its process id may belong to another process, so it
    // must not be signalled again.
    if (!exited_) {
        StopProcess(pid_, SIGTERM);
    }
    // The pipe is closed only after the child has ended, because a write to a pipe without a
    // reader would raise SIGPIPE in it.
    if (out_ >= 0) {
        close(out_);
    }
}

std::optional<std::string> ProgramRun::ReadLine() {
    if (consumed_ < lines_.size()) {
        return lines_[consumed_++];
    }
    const auto deadline = Clock::now() + kPatience;
    while (out_ >= 0) {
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
    while (auto line = ReadLine()) {
        if (matches(*line)) {
            return line;
        }
    }
    return std::nullopt;
}

bool ProgramRun::HasPrinted(const std::string& prefix) {
    pollfd fd{out_, POLLIN, 0};
    while (out_ >= 0 && poll(&fd, 1, 0) > 0) {
        char buffer[4096];
        const ssize_t got = read(out_, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    for (auto newline = pending_.find('\n'); newline != std::string::npos;
         newline = pending_.find('\n')) {
        lines_.push_back(pending_.substr(0, newline));
        pending_.erase(0, newline + 1);
    }
    return std::any_of(lines_.begin() + static_cast<std::ptrdiff_t>(consumed_), lines_.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

std::optional<std::string> ProgramRun::WaitForLine(const std::string& prefix) {
    auto line = WaitForLine([&](const std::string& l) { return l.starts_with(prefix); });
    if (!line) {
        return std::nullopt;
    }
    return line->substr(prefix.size());
}

std::optional<int> ProgramRun::WaitForExit() {
    if (pid_ <= 0 || exited_) {
        return std::nullopt;
    }
    int status = 0;
    if (!WaitForChild(pid_, Clock::now() + kPatience, &status)) {
        return std::nullopt;
    }
    exited_ = true;
    if (!WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

std::string PageHookPath() {
    const std::string hook =
        Environment("MARROWBAY_BINARY_DIR") + "/tests/pages/libmarrowbay-page-hook.so";
    if (!g_file_test(hook.c_str(), G_FILE_TEST_EXISTS)) {
        ADD_FAILURE() << "needs the page hook " << hook;
        return {};
    }
    return hook;
}

EnvironmentPairs PageHookEnvironment(const std::string& policy, const std::string& log) {
    // GTK loads the libraries named in GTK_MODULES when it starts, which brings the hook into the
    // program without changing it.
    return {{"GTK_MODULES", PageHookPath()},
            {"MARROWBAY_HOOK_LOG", log},
            {"MARROWBAY_HOOK_POLICY", policy}};
}

std::string PageReport::Field(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

int PageReport::Number(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? -1 : std::atoi(found->second.c_str());
}

int PageReport::Left(const std::string& id) const {
    return NumberAt(fields, id, 0);
}

int PageReport::Top(const std::string& id) const {
    return NumberAt(fields, id, 1);
}

bool PageReport::Visible(const std::string& id) const {
    const auto found = fields.find(id);
    // The last letter decides: "100,60,v" is visible, "100,60,h" is not, and a missing sprite
    // counts as not visible.
    return found != fields.end() && found->second.size() > 1 && found->second.back() == 'v';
}

PageReportLog::PageReportLog(std::string path) : path_(std::move(path)) {
    // Creates the file or empties it, so that reports of an earlier run are not read and the
    // offset 0 in read_ is right.
    std::ofstream(path_, std::ios::trunc).flush();
}

void PageReportLog::Read() {
    // The file is opened afresh on each call and in binary mode, so that read_ counts exactly the
    // bytes in the file.
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(read_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read_ += chunk.size();
    pending_ += chunk;
    // Only complete lines are taken. If the chunk ends in "key pa", that piece stays in pending_
    // and is joined to what the next call reads.
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (line.starts_with("alert ")) {
            alerts_.push_back(JsonText(line.substr(6)));
        } else if (line.starts_with("load ") || line.starts_with("key ") ||
                   line.starts_with("tick ")) {
            reports_.push_back(ParseReport(line));
        }
    }
}

} // namespace marrowbay::testing
