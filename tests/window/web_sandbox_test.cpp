// The real program runs the engine's web process in its sandbox where the machine allows it, and
// without it, saying why, where it cannot; the game loads either way.

#include "host/web_sandbox.h"
#include "tests/support/launcher.h"
#include "tests/support/x_window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace marrowbay::testing {
namespace {

// Sets an environment variable for the programs this test starts, and restores it afterwards.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string SandboxLine(ProgramRun& run) {
    return run.WaitForLine("sandbox ").value_or("(no sandbox line)");
}

bool PageLoaded(ProgramRun& run) {
    return run.WaitForLine("loaded ").has_value();
}

TEST(WebSandbox, OnWhereTheMachineAllowsIt) {
    ProgramRun run;
    const auto& reason = WebSandboxUnavailableReason();
    EXPECT_EQ(SandboxLine(run), reason ? "off " + *reason : "on");
    EXPECT_TRUE(PageLoaded(run));
}

TEST(WebSandbox, OffWithItsReasonWhereBubblewrapIsMissing) {
    // The program finds the sandbox's tools on the search path; here they are not on it.
    const ScopedEnvironment path("PATH", "/nonexistent");
    ProgramRun run;
    EXPECT_EQ(SandboxLine(run), "off bubblewrap (bwrap) is not installed");
    EXPECT_TRUE(PageLoaded(run));
}

} // namespace
} // namespace marrowbay::testing
