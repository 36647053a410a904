#pragma once

// The real program (MARROWBAY_PROGRAM) on the test's display under a window manager, with the
// page hook (tests/pages/hook) loaded into it: the pages' random draws answered by a policy, and
// their state reported after every key press and tick. Input is real: xdotool through the X server.

#include <functional>
#include <glib.h>
#include <map>
#include <string>
#include <vector>

namespace marrowbay::testing {

// One report of the page: its event ("load", "key", "tick") and fields ("page", "keys", "score",
// "Layer1" = "100,60,v" ...).
struct PageState {
    std::string event;
    std::map<std::string, std::string> fields;

    std::string Field(const std::string& name) const;
    int Number(const std::string& name) const;
    // A sprite's left and top; visible or not.
    int Left(const std::string& id) const;
    int Top(const std::string& id) const;
    bool Visible(const std::string& id) const;
};

class ProgramSession {
  public:
    // policy: a JavaScript function (mover) -> u for the pages' Math.random.
    explicit ProgramSession(const std::string& policy);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool Started() const { return program_ > 0; }

    // Waits (reading the reports as they come) until one satisfies the condition; fails the test
    // after a generous time.
    bool WaitFor(const std::function<bool(const PageState&)>& condition, const std::string& what);
    // The alert shown next, as the page's script gave it.
    bool WaitForAlert(const std::string& text);
    const PageState& Latest() const { return latest_; }
    std::vector<std::string> Alerts() const { return alerts_; }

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

    bool Screenshot(const std::string& name);
    std::string ShotFolder() const;

  private:
    void ReadReports();
    // Takes the newest report as the latest, skipping any not yet looked at.
    void CatchUp();

    GPid window_manager_ = 0;
    GPid program_ = 0;
    std::string folder_;
    std::string log_;
    std::size_t read_ = 0;
    std::string pending_;
    std::vector<PageState> states_;
    std::size_t cursor_ = 0; // the next report WaitFor looks at
    std::vector<std::string> alerts_;
    std::size_t alerts_seen_ = 0;
    PageState latest_;
};

} // namespace marrowbay::testing
