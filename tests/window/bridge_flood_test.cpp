// A page that turns on the program's sound bridge, as a web process under someone else's control
// could: one message far over the length bound, one that is no text at all, and then well-formed
// requests without end. The program refuses them and says so in its trace, and the player's keys,
// typed while the requests still come, reach the page.

#include "tests/support/program_session.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace marrowbay::testing {
namespace {

// The creatures stand still, so no alert stops the page.
constexpr const char* kPolicy = "(function () { return function () { return 0.1; }; })()";

// Runs on every page. Once the page has loaded it posts the two oversized messages, then floods
// the bridge with requests for a stored sound, a few thousand per turn of its own loop, until it
// sees the key "q": that key therefore arrives while the flood runs.
constexpr const char* kFlood = R"js(
window.addEventListener('load', function () {
    var host = window.webkit.messageHandlers.marrowbaySound;
    var ignore = function () {};
    host.postMessage('load ' + 'a'.repeat(16 * 1024 * 1024)).catch(ignore);
    var many = {};
    for (var i = 0; i < 100000; ++i) {
        many['p' + i] = i;
    }
    host.postMessage(many).catch(ignore);
    var request = 'play 1 0.000 ' + new URL('Eat2.wav', document.baseURI).href;
    var stopped = false;
    window.addEventListener('keypress', function (e) {
        if (e.charCode === 113) {
            stopped = true;
        }
    });
    (function burst() {
        for (var n = 0; n < 2000 && !stopped; ++n) {
            host.postMessage(request).catch(ignore);
        }
        if (!stopped) {
            setTimeout(burst, 0);
        }
    })();
});
)js";

TEST(BridgeFlood, RefusedInTheTraceWhileTheKeysStillReachThePage) {
    ProgramSession session(kPolicy, kFlood, true);
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitFor([](const PageReport& r) { return r.event == "load"; },
                                "the first page's load"));

    // Each way of refusing is named, whatever order the lines come in.
    std::set<std::string> named;
    const std::set<std::string> wanted = {"too long", "not a string", "busy"};
    const auto line = session.WaitForTrace([&](const std::string& text) {
        for (const auto& reason : wanted) {
            if (text.starts_with("bridge refused " + reason)) {
                named.insert(reason);
            }
        }
        return named == wanted;
    });
    ASSERT_TRUE(line.has_value()) << "refusals named: " << named.size();

    // The flood goes on until "q" reaches the page; every key typed meanwhile arrives.
    ASSERT_TRUE(session.PassTheSplashScreen());
    EXPECT_TRUE(session.Type("xq"));
    EXPECT_TRUE(session.Type("x"));
}

} // namespace
} // namespace marrowbay::testing
