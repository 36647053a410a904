// SPDX-License-Identifier: MIT
// The stored pages stay inside the program: the view goes nowhere but to this program's own res
// addresses, the pages load nothing from anywhere else, and an error page names no path.

#include "host/resource_address.h"
#include "host/web_sandbox.h"
#include "tests/support/debug_lines.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/process.h"
#include "tests/support/program_facts.h"

#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace marrowbay::testing {
namespace {

class ConfinementTest : public GameViewFixture {
  protected:
    void SetUp() override {
        GameViewFixture::SetUp();
        g_signal_connect(view(), "load-changed",
                         G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent event, gpointer data) {
                             if (event == WEBKIT_LOAD_STARTED) {
                                 const char* uri = webkit_web_view_get_uri(v);
                                 static_cast<std::vector<std::string>*>(data)->push_back(uri ? uri
                                                                                             : "");
                             }
                         }),
                         &started_);
    }

    DebugLines debug_;                 // the program's debug lines: what the view refused
    std::vector<std::string> started_; // loads the view started
    LoopbackServer server_{LoopbackServer::Answer::SmallPage};

  private:
};

// Collects every content security policy violation of every frame in the top frame.
constexpr char kViolationRecorder[] = R"js(
    if (window === top) {
        window.testViolations = [];
        window.testFrames = [];
        window.addEventListener('message', function (event) {
            if (event.data && event.data.violation) {
                window.testViolations.push(event.data.violation);
            } else if (event.data && event.data.frame) {
                window.testFrames.push(event.data.frame);
            }
        });
    }
    document.addEventListener('securitypolicyviolation', function (event) {
        top.postMessage({violation: event.violatedDirective + ' ' + event.blockedURI}, '*');
    });
    window.addEventListener('load', function () {
        if (window !== top) {
            top.postMessage({frame: window.name + '=' + location.href.replace(/.*\//, '') + ':' +
                                    document.title}, '*');
        }
    });
)js";

// Waits in the page until the condition (an expression) holds; answers with it then.
std::string AwaitInPage(const std::string& condition) {
    return "for (let i = 0; i < 600 && !(" + condition +
           "); ++i) { await new Promise(resolve => setTimeout(resolve, 50)); } return " +
           "String(" + condition + ");";
}

class StoredPageTest : public ConfinementTest {
  protected:
    void SetUp() override {
        ConfinementTest::SetUp();
        WebKitUserScript* script =
            webkit_user_script_new(kViolationRecorder, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view()),
                                               script);
        webkit_user_script_unref(script);
    }

    // Waits until the view has refused to open an address.
    bool AwaitRefused(const std::string& address) {
        for (int i = 0; i < 600; ++i) {
            for (const auto& line : debug_.lines()) {
                if (line == "Refused to open " + address) {
                    return true;
                }
            }
            if (!Run("await new Promise(resolve => setTimeout(resolve, 50)); return 1;")) {
                return false;
            }
        }
        return false;
    }

    bool StartedOutside() const {
        for (const auto& address : started_) {
            if (!address.starts_with("res:")) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(StoredPageTest, ALevelPageRunsWholeButReachesNothingOutside) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    // The page runs as before: its music plays through the media bridge, its timers given as text
    // run, its pictures draw.
    EXPECT_EQ(Run(AwaitInPage("document.all.sound.src.endsWith('/S1.wav') && "
                              "!document.all.sound.paused")
                      .c_str()),
              "true");
    Run(R"js(
        window.testTicks = 0;
        window.testReturns = 0;
        const tick = randmove, music = playit;
        window.randmove = function () { ++window.testTicks; return tick(); };
        window.playit = function () { ++window.testReturns; return music(); };
        document.all.score.click(); // the eating sound, and the music 700 ms later
    )js");
    EXPECT_EQ(Run(AwaitInPage("window.testTicks >= 2 && window.testReturns >= 1").c_str()), "true");
    EXPECT_EQ(Run(R"js(
        const image = new Image();
        image.src = 'Dogr';
        await image.decode();
        return image.naturalWidth;
    )js"),
              "36");
    EXPECT_EQ(Run("return window.testViolations.join();"), "");

    // Nothing goes out: not a fetch, not a picture, not a frame.
    const std::string outcomes = Run(("const base = '" + server_.Url("/") + "';" + R"js(
        const outcomes = [];
        try {
            await fetch(base + 'fetch');
            outcomes.push('fetched');
        } catch (e) {
            outcomes.push('fetch refused');
        }
        const image = new Image();
        image.src = base + 'picture.gif';
        try {
            await image.decode();
            outcomes.push('picture loaded');
        } catch (e) {
            outcomes.push('picture refused');
        }
        return outcomes.join();
    )js")
                                         .c_str())
                                     .value_or("");
    EXPECT_EQ(outcomes, "fetch refused,picture refused");
    EXPECT_EQ(Run(AwaitInPage("window.testViolations.length >= 2").c_str()), "true");
    EXPECT_EQ(server_.connections(), 0);

    // The page asks to go to the server: the view stays on the game, with the same document.
    const std::string outside = server_.Url("/");
    Run(("window.testMarker = 'kept'; location.href = '" + outside + "';").c_str());
    ASSERT_TRUE(AwaitRefused(outside));
    EXPECT_EQ(Run("return location.href + ' ' + window.testMarker;"),
              Address(kFirstPageKey) + " kept");
    // A page of ours still opens after it, and nothing has been loaded from outside meanwhile.
    Run("location.href = 'Level2.html';");
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(webkit_web_view_get_uri(view()), Address("Level2.html"));
    EXPECT_FALSE(StartedOutside());
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(StoredPageTest, TheInformationPagesLoadInTheirFramesAndStayInside) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    EXPECT_EQ(Run(AwaitInPage("!document.all.sound.paused").c_str()), "true");
    // The level page's link leads to the frameset, whose three frames load.
    Run("document.links[0].click();");
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(webkit_web_view_get_uri(view()), Address("Index.html"));
    EXPECT_EQ(Run(AwaitInPage("window.testFrames.length >= 3").c_str()), "true");
    EXPECT_EQ(Run("return window.testFrames.sort().join(' ');"),
              "main=Welcome.html:Welcome menu=Menu.html:Menu strip=Strip.html:Marrowbay Studio");

    // A frame may go to another page of ours, but not outside.
    const std::string outside = server_.Url("/framed");
    Run(("frames.main.location.href = '" + Address("Games.html") + "';").c_str());
    EXPECT_EQ(Run(AwaitInPage("window.testFrames.length >= 4").c_str()), "true");
    EXPECT_EQ(Run("return window.testFrames[3];"), "main=Games.html:Our games");
    Run(("frames.main.location.href = '" + outside + "';").c_str());
    EXPECT_EQ(Run(AwaitInPage("window.testViolations.length >= 1").c_str()), "true");
    EXPECT_EQ(Run("return window.testFrames.length;"), "4");
    EXPECT_EQ(webkit_web_view_get_uri(view()), Address("Index.html"));
    EXPECT_FALSE(StartedOutside());
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(StoredPageTest, AFailedLoadShowsAShortTextThatNamesNoPath) {
    const std::string missing = Address("Nothing.html");
    EXPECT_FALSE(Load(missing));
    // Our own page takes the failed one's place.
    ASSERT_TRUE(WaitForLoad());
    const std::string shown = Run("return document.documentElement.outerHTML;").value_or("");
    EXPECT_NE(shown.find("not available"), std::string::npos) << shown;
    const std::string path = ProgramFilePath().ValueOr("?");
    for (const std::string& part :
         {path, PercentEncodePath(path), std::string("res:"), std::string("Nothing.html")}) {
        EXPECT_EQ(shown.find(part), std::string::npos) << part << " in " << shown;
    }
}

std::string PidNamespace(const std::string& process) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + process + "/ns/pid", error).string();
}

TEST_F(StoredPageTest, TheWebProcessRunsInItsSandboxWhereTheMachineAllows) {
    if (const auto& usable = WebSandboxUsable(); !usable) {
        GTEST_SKIP() << "this machine cannot run the sandbox: " << usable.GetError().what;
    }
    ASSERT_TRUE(Load(Address("Welcome.html")));
    const std::string ours = PidNamespace("self");
    ASSERT_FALSE(ours.empty());
    int webProcesses = 0;
    for (const pid_t process : DescendantsOf(getpid())) {
        std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("WebKitWebProc")) { // the kernel keeps 15 characters
            ++webProcesses;
            EXPECT_NE(PidNamespace(std::to_string(process)), ours) << "process " << process;
        }
    }
    EXPECT_GE(webProcesses, 1);
}

} // namespace
} // namespace marrowbay::testing
