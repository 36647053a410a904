// SPDX-License-Identifier: MIT

#include "tests/support/program_session.h"

#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <iterator>

namespace marrowbay::testing {

namespace {

std::string TestFolder() {
    const std::string tmp = Environment("MARROWBAY_TEST_TMP");
    return tmp.empty() ? g_get_tmp_dir() : tmp;
}

} // namespace

ProgramSession::ProgramSession(const SessionOptions& session)
    : folder_(TestFolder()), log_(folder_ + "/page-reports.log") {
    if (Environment("MARROWBAY_PROGRAM").empty() || PageHookPath().empty()) {
        ADD_FAILURE() << "needs MARROWBAY_PROGRAM and the page hook";
        return;
    }
    EXPECT_TRUE(windowManager_.Running()) << "the window manager did not start";
    ProgramOptions options{.environment = PageHookEnvironment(session.policy, log_.Path()),
                           .trace = session.trace,
                           .errorFile = folder_ + "/program.err"};
    if (!session.pageScript.empty()) {
        options.environment.emplace_back("MARROWBAY_HOOK_SCRIPT", session.pageScript);
    }
    options.environment.insert(options.environment.end(), session.environment.begin(),
                               session.environment.end());
    program_ = std::make_unique<ProgramRun>(options);
}

bool ProgramSession::WaitFor(const std::function<bool(const PageReport&)>& condition,
                             const std::string& what) {
    log_.Read();
    if (cursor_ > 0 && condition(latest_)) {
        return true;
    }
    const bool seen = WaitUntil([&] {
        for (const auto& reports = log_.Reports(); cursor_ < reports.size(); ++cursor_) {
            latest_ = reports[cursor_];
            if (condition(latest_)) {
                ++cursor_;
                return true;
            }
        }
        log_.Read();
        return false;
    });
    if (seen) {
        return true;
    }
    ADD_FAILURE() << "waited in vain for " << what << "; the page last reported: " << latest_.event
                  << " page=" << latest_.Field("page") << " keys=" << latest_.Field("keys")
                  << " score=" << latest_.Field("score") << " Layer1=" << latest_.Field("Layer1");
    return false;
}

// Jumps to the newest report without testing those in between, so that counts taken from latest_
// are as fresh as the log allows.
void ProgramSession::CatchUp() {
    log_.Read();
    if (cursor_ < log_.Reports().size()) {
        cursor_ = log_.Reports().size();
        latest_ = log_.Reports().back();
    }
}

bool ProgramSession::WaitForAlert(const std::string& text) {
    const bool came = WaitUntil([&] {
        log_.Read();
        return log_.Alerts().size() > alertsSeen_;
    });
    if (!came) {
        ADD_FAILURE() << "no alert came: " << text;
        return false;
    }
    const std::string shown = log_.Alerts()[alertsSeen_++];
    EXPECT_EQ(shown, text);
    return shown == text;
}

bool ProgramSession::Type(const std::vector<std::string>& keys) {
    CatchUp();
    const std::string page = latest_.Field("page");
    // The count is taken before sending: at keys=4, three more presses wait for keys=7 or more.
    // Reading it afterwards could include presses already handled and set the target too high.
    // Reports from another page do not satisfy the wait.
    const int target = latest_.Number("keys") + static_cast<int>(keys.size());
    if (!Send(keys)) {
        return false;
    }
    return WaitFor(
        [&](const PageReport& s) { return s.Field("page") == page && s.Number("keys") >= target; },
        std::to_string(keys.size()) + " key presses on " + page);
}

bool ProgramSession::Type(const std::string& letters) {
    std::vector<std::string> keys;
    for (char c : letters) {
        // Each character serves as an xdotool key name, which suits letters and digits; keys with
        // longer names, such as Return, need the other overload.
        keys.emplace_back(1, c);
    }
    return Type(keys);
}

bool ProgramSession::Send(const std::vector<std::string>& keys) {
    // The delay is in milliseconds between keys.
    std::vector<std::string> arguments = {"key", "--delay", "30"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const bool ok = Xdotool(arguments);
    EXPECT_TRUE(ok) << "xdotool failed";
    return ok;
}

bool ProgramSession::ReachLevelOne() {
    return Started() && WaitFor([](const PageReport& s) { return s.event == "load"; }, "Level I") &&
           PassTheSplashScreen();
}

bool ProgramSession::PassTheSplashScreen() {
    // From the newest report on: the ones not read yet come from before the key was sent, and
    // their ticks would be taken for the second it is given.
    CatchUp();
    for (int i = 0; i < 20 && Latest().Number("keys") < 1; ++i) {
        const int ticks = Latest().Number("ticks");
        Send({"x"});
        WaitFor(
            [&](const PageReport& s) {
                return s.Number("keys") >= 1 || s.Number("ticks") > ticks + 5;
            },
            "the key or a second");
        CatchUp();
    }
    return Latest().Number("keys") >= 1;
}

std::optional<std::string>
ProgramSession::WaitForTrace(const std::function<bool(const std::string&)>& matches) {
    if (!program_) {
        return std::nullopt;
    }
    // When the session was started without tracing there is no pipe, and this returns nullopt at
    // once.
    return program_->WaitForLine(matches);
}

std::optional<int> ProgramSession::WaitForExit() {
    return program_ ? program_->WaitForExit() : std::nullopt;
}

std::string ProgramSession::Errors() const {
    // Reads the whole file on each call, so it can be used while the program runs; a file that
    // cannot be opened gives "".
    std::ifstream in(folder_ + "/program.err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProgramSession::ShotFolder() const {
    const std::string dir = Environment("MARROWBAY_SCREENSHOT_DIR");
    return dir.empty() ? folder_ : dir;
}

bool ProgramSession::Screenshot(const std::string& name) {
    const std::string path = ShotFolder() + "/" + name + ".png";
    std::string problem;
    // Captures the root window, so the picture shows the whole display and not just the program.
    const bool ok = RunTool({"import", "-window", "root", path}, &problem).has_value();
    EXPECT_TRUE(ok) << "screenshot " << path << ": " << problem;
    return ok;
}

} // namespace marrowbay::testing
