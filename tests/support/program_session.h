// SPDX-License-Identifier: MIT

#pragma once

// The real program (MARROWBAY_PROGRAM) on the test's X display under a window manager, with the
// page hook (tests/pages/hook) loaded into it: the pages' random draws answered by a policy, and
// their state reported after every key press and tick. Input is real: xdotool through the X server.

#include "tests/support/launcher.h"
#include "tests/support/policies.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

// Every member has an initialiser, so that a designated initialiser may leave any of them out.
struct SessionOptions {
    // A JavaScript function (mover) -> u for the pages' Math.random (policies.h).
    std::string policy = kStillPolicy;
    // When given, runs in every page after the harness, at document start.
    std::string pageScript = {};
    // Whether the program's trace is read (by WaitForTrace).
    bool trace = false;
    // NAME=VALUE pairs the program gets beside the test's own.
    EnvironmentPairs environment = {};
};

class ProgramSession {
  public:
    explicit ProgramSession(const SessionOptions& options = {});
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool Started() const { return program_ && program_->Pid() > 0; }

    // Waits (reading the reports as they come) until one satisfies the condition; fails the test
    // after a generous time.
    bool WaitFor(const std::function<bool(const PageReport&)>& condition, const std::string& what);
    // The alert shown next, as the page's script gave it.
    bool WaitForAlert(const std::string& text);
    const PageReport& Latest() const { return latest_; }
    std::vector<std::string> Alerts() const { return log_.Alerts(); }

    // Types the keys (xdotool key names) and waits until the page has handled as many key
    // presses on the same page.
    bool Type(const std::vector<std::string>& keys);
    bool Type(const std::string& letters); // one key per letter
    // Keys sent without waiting for the page: one that opens an alert, or one for the alert
    // itself (Return dismisses it).
    bool Send(const std::vector<std::string>& keys);
    // Presses "x" (which moves nothing) until the page has seen a key: the splash screen, while
    // it shows, takes the first key for itself.
    bool PassTheSplashScreen();
    // Started, the first page (Level I) loaded and the splash screen passed: ready for keys.
    bool ReachLevelOne();

    // The next trace line that satisfies the condition (a session started with trace only).
    std::optional<std::string> WaitForTrace(const std::function<bool(const std::string&)>& matches);
    // Its exit status once it has ended by itself (File > Exit ...); nullopt when it does not end.
    std::optional<int> WaitForExit();
    // What the program wrote to its standard error so far.
    std::string Errors() const;

    bool Screenshot(const std::string& name);
    std::string ShotFolder() const;

  private:
    // Takes the newest report as the latest, skipping any not yet looked at.
    void CatchUp();

    std::string folder_;
    PageReportLog log_;
    // A window manager maximizes and focuses the program's window as on a desktop.
    WindowManager windowManager_;
    std::unique_ptr<ProgramRun> program_;
    std::size_t cursor_ = 0; // the next report WaitFor looks at
    std::size_t alertsSeen_ = 0;
    PageReport latest_;
};

} // namespace marrowbay::testing
