// SPDX-License-Identifier: MIT
// A page that turns on the program's sound bridge, as a web process under someone else's control
// could: messages far over the length bound, or well-formed requests without end. The program
// refuses them, says so in its trace and closes that page's way in, and the player's keys, typed
// while the page still posts, reach the page.

#include "tests/support/program_session.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay::testing {
namespace {

// Run on every page, once it has loaded: a message far over the length bound (a text of 16 MB),
// or well-formed requests for a stored sound without end, a few thousand per turn of the page's
// own loop. Either goes on posting until the page sees the key "q", which therefore arrives
// while they come; once the program has closed the page's way in, posting fails at once in the
// page, and the page carries on.
std::string Attack(const char* message, int perTurn) {
    return std::string(R"js(
window.addEventListener('load', function () {
    var host = window.webkit.messageHandlers.marrowbaySound;
    var address = new URL('Eat2.wav', document.baseURI).href;
    var message = )js") +
           message + R"js(;
    var stopped = false;
    window.addEventListener('keypress', function (e) {
        if (e.charCode === 113) {
            stopped = true;
        }
    });
    (function burst() {
        for (var n = 0; n < )js" +
           std::to_string(perTurn) + R"js( && !stopped; ++n) {
            try {
                host.postMessage(message).catch(function () {});
            } catch (e) {
            }
        }
        if (!stopped) {
            setTimeout(burst, 0);
        }
    })();
});
)js";
}

struct Case {
    const char* name;
    std::string script;
    const char* reason; // what the trace line of the refusal names
};

class BridgeFlood : public ::testing::TestWithParam<int> {};

TEST_P(BridgeFlood, RefusedInTheTraceWhileTheKeysStillReachThePage) {
    const Case cases[] = {
        {"oversized", Attack("'load ' + 'a'.repeat(16 * 1024 * 1024)", 1), "too long"},
        {"flood", Attack("'play 1 0.000 ' + address", 2000), "busy"},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    // The creatures stand still (the default policy), so no alert stops the page.
    ProgramSession session({.pageScript = c.script, .trace = true});
    ASSERT_TRUE(session.Started());
    const auto refused = session.WaitForTrace(
        [&](const std::string& line) { return IsTraceLine(line, TraceKind::kBridgeRefused); });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(TraceText(*refused, TraceKind::kBridgeRefused), c.reason);
    EXPECT_TRUE(session.WaitForTrace(
        [](const std::string& line) { return IsTraceLine(line, TraceKind::kBridgeClosed); }));

    // The page goes on posting until "q" reaches it; every key typed meanwhile arrives.
    ASSERT_TRUE(session.PassTheSplashScreen());
    EXPECT_TRUE(session.Type("xq"));
    EXPECT_TRUE(session.Type("x"));
}

INSTANTIATE_TEST_SUITE_P(Attacks, BridgeFlood, ::testing::Values(0, 1));

} // namespace
} // namespace marrowbay::testing
