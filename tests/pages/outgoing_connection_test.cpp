// SPDX-License-Identifier: MIT
// No page construct makes the engine connect anywhere: a server of the test's own on the loopback
// address counts the connections it accepts (a connection that never sends a byte counts too),
// while pages ask for it in every way a page has of reaching out. Nor does a page hand anything to
// the desktop: a print request opens no dialog and reaches no printer service, and the clipboard
// and the primary selection keep what they held.

#include "host/page_policy.h"
#include "tests/support/debug_lines.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/process.h"

#include <cstdlib>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// One way for a page to reach out. Its markup goes into the page's head or body; "HOST" stands
// for the server's address. The page records events with done(name) and attempt(name, open)
// (kRecorder, defined before the markup); the case is over once the view has refused to open an
// address (refused), once the page has recorded an event (event), or, for constructs that tell
// nothing back, once the page has loaded and answered a script.
struct Construct {
    const char* name;
    const char* head;
    const char* body;
    const char* script;  // run after the load, before the wait; may be empty
    const char* refused; // the address the view refuses to open, or nullptr
    const char* event;   // the event the page records, or nullptr
    bool pointer;        // the link #link is hovered and clicked with the pointer
};

constexpr Construct kConstructs[] = {
    {"preconnect",
     R"m(<link rel="preconnect" href="http://HOST/"><link rel="preconnect" href="http://HOST/" crossorigin>)m",
     "", "", nullptr, nullptr, false},
    {"dns prefetch", R"m(<link rel="dns-prefetch" href="http://HOST/">)m", "", "", nullptr, nullptr,
     false},
    {"prefetch and preload",
     R"m(<link rel="prefetch" href="http://HOST/prefetch"><link rel="preload" as="image" href="http://HOST/preload.gif">)m",
     "", "", nullptr, nullptr, false},
    {"form submission", "",
     R"m(<form id="form" method="post" action="http://HOST/form"><input name="a" value="b"></form>)m",
     "document.getElementById('form').submit();", "http://HOST/form", nullptr, false},
    {"WebSocket", "", "", R"m(
        attempt('socket', () => {
            const socket = new WebSocket('ws://HOST/socket');
            socket.onclose = socket.onerror = () => done('socket');
        });
     )m",
     nullptr, "socket", false},
    {"EventSource", "", "", R"m(
        attempt('events', () => {
            const source = new EventSource('http://HOST/events');
            source.onerror = () => { source.close(); done('events'); };
        });
     )m",
     nullptr, "events", false},
    {"beacon", "", "", R"m(
        attempt('beacon', () => {
            navigator.sendBeacon('http://HOST/beacon', 'x');
            fetch('http://HOST/keepalive', {method: 'POST', body: 'x', keepalive: true})
                .catch(() => {});
        });
     )m",
     nullptr, nullptr, false},
    {"CSS import",
     R"m(<style onload="done('style')" onerror="done('style')">@import url("http://HOST/style.css");</style>)m",
     "", "", nullptr, "style", false},
    {"iframe srcdoc", "",
     R"m(<iframe srcdoc="<link rel=preconnect href='http://HOST/'><img src='http://HOST/framed.gif'><form method=post action='http://HOST/framed'></form><script>document.forms[0].submit()</script>"></iframe>)m",
     "", "about:srcdoc", nullptr, false},
    {"meta refresh", R"m(<meta http-equiv="refresh" content="0; url=http://HOST/refresh">)m", "",
     "", "http://HOST/refresh", nullptr, false},
    {"hovered and clicked link", "",
     R"m(<a id="link" ping="http://HOST/ping" href="http://HOST/link" style="position:fixed;left:0;top:0;width:600px;height:400px;z-index:9;background:#ccc">out</a>)m",
     "", "http://HOST/link", nullptr, true},
    {"link ping", "",
     R"m(<a id="ping" ping="http://HOST/ping" href="#here">here</a><p id="here">here</p>)m",
     "document.getElementById('ping').click();", nullptr, nullptr, false},
};

std::string Replaced(std::string text, const std::string& host) {
    for (auto at = text.find("HOST"); at != std::string::npos; at = text.find("HOST", at)) {
        text.replace(at, 4, host);
        at += host.size();
    }
    return text;
}

// Records the page's events, a refusal by its content security policy among them. A construct
// tried with attempt(name, open) that the engine refuses at once (it throws) records its name, as
// its failing later would.
constexpr char kRecorder[] =
    "window.testEvents = []; window.done = name => window.testEvents.push(name);"
    "window.attempt = (name, open) => { try { open(); } catch (e) { done(name); } };"
    "document.addEventListener('securitypolicyviolation', () => done('violation'));";

// How the construct reaches the engine: in a stored page of the program (its own content
// security policy, from the res handler) added after it loaded, or as the markup of a page of
// its own, with no policy at all (constructs such as preconnect are not subject to one).
enum class Carrier { StoredPage, PageWithoutPolicy };

// A game view whose page the test can point at with the X server's own pointer.
class PointedViewFixture : public GameViewFixture {
  protected:
    // The view's X window, or 0 on a display without one (the headless Wayland session).
    unsigned long ViewWindow() {
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view()));
        return GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
    }

    // Moves the pointer to a point of the element (across from its left edge by the fraction of
    // its width, halfway down), in the view's window.
    bool PointAt(const std::string& element, double across) {
        const std::string found = "document.getElementById('" + element + "')";
        const std::string point =
            Run(("const r = " + found + ".getBoundingClientRect(); return Math.round(r.left + " +
                 std::to_string(across) + " * r.width) + ' ' + Math.round(r.top + r.height / 2);")
                    .c_str())
                .value_or("");
        const auto space = point.find(' ');
        EXPECT_NE(space, std::string::npos) << point;
        return space != std::string::npos &&
               Xdotool({"mousemove", "--window", std::to_string(ViewWindow()),
                        point.substr(0, space), point.substr(space + 1)});
    }
};

class OutgoingConnectionTest : public PointedViewFixture,
                               public ::testing::WithParamInterface<Carrier> {
  protected:
    bool Refused(const std::string& address) const {
        for (const auto& line : debug_.lines()) {
            if (line == "Refused to open " + address) {
                return true;
            }
        }
        return false;
    }

    // Puts the construct into a page.
    bool Show(const Construct& construct) {
        const std::string host = server_.Origin();
        const std::string head = Replaced(construct.head, host);
        const std::string body = Replaced(construct.body, host);
        if (GetParam() == Carrier::StoredPage) {
            if (!Load(Address("Welcome.html"))) {
                return false;
            }
            // Script in the page may only come from its own markup: the recorder goes in through
            // the engine's script call, the construct as markup.
            return Run((std::string(kRecorder) + "document.head.insertAdjacentHTML('beforeend', " +
                        Quoted(head) + ");" + "document.body.insertAdjacentHTML('beforeend', " +
                        Quoted(body) + "); return 1;")
                           .c_str())
                .has_value();
        }
        const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                 "<title>construct</title><script>" +
                                 std::string(kRecorder) + "</script>" + head + "</head><body>" +
                                 body + "</body></html>";
        webkit_web_view_load_html(view(), page.c_str(), Address("Construct.html").c_str());
        return WaitForLoad();
    }

    static std::string Quoted(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        return quoted + "'";
    }

    // Moves the pointer over the link, lets it rest there, and clicks it. The headless Wayland
    // session has no pointer device: there the page clicks the link itself.
    void HoverAndClick(const char* element) {
        const std::string link = "document.getElementById('" + std::string(element) + "')";
        if (ViewWindow() == 0) {
            Run((link + ".click(); return 1;").c_str());
            return;
        }
        Run(("window.testHovered = false; " + link +
             ".onmouseover = () => { window.testHovered = true; }; return 1;")
                .c_str());
        ASSERT_TRUE(PointAt(element, 0.5));
        EXPECT_EQ(Run("for (let i = 0; i < 600 && !window.testHovered; ++i) {"
                      "await new Promise(r => setTimeout(r, 50)); } return window.testHovered;"),
                  "true");
        ASSERT_TRUE(Xdotool({"mousedown", "1"}));
        ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    }

    LoopbackServer server_{LoopbackServer::Answer::Nothing};
    DebugLines debug_; // the program's debug lines

  private:
};

TEST_P(OutgoingConnectionTest, NoConstructConnectsAnywhere) {
    const std::string host = server_.Origin();
    std::string connections; // "construct: n" for each that the server saw connections after
    int before = 0;
    for (const Construct& construct : kConstructs) {
        SCOPED_TRACE(construct.name);
        ASSERT_TRUE(Show(construct));
        if (*construct.script) {
            Run((Replaced(construct.script, host) + "; return 1;").c_str());
        }
        if (construct.pointer) {
            HoverAndClick("link");
        }
        if (construct.refused) {
            // The view refuses to go there, unless the page's policy stopped it before.
            const std::string address = Replaced(construct.refused, host);
            bool stopped = false;
            for (int i = 0; i < 600 && !stopped && !hung(); ++i) {
                stopped = Refused(address) ||
                          Run("await new Promise(r => setTimeout(r, 50));"
                              "return window.testEvents.includes('violation');") == "true";
            }
            EXPECT_TRUE(stopped) << address;
        }
        if (construct.event) {
            const std::string seen =
                "window.testEvents.includes('" + std::string(construct.event) + "')";
            EXPECT_EQ(
                Run(("for (let i = 0; i < 600 && !" + seen +
                     "; ++i) { await new Promise(r => setTimeout(r, 50)); } return " + seen + ";")
                        .c_str()),
                "true");
        }
        // Whatever the engine did meanwhile has reached the server's queue by the time the page
        // answers again; the loop below takes it off.
        Run("return 1;");
        PumpPending();
        if (server_.connections() > before) {
            connections += std::string(" ") + construct.name + ": " +
                           std::to_string(server_.connections() - before) + ";";
            before = server_.connections();
        }
    }
    // One more page of ours, so that the last construct's work has had its turn as well.
    ASSERT_TRUE(Load(Address("Welcome.html")));
    PumpPending();
    EXPECT_EQ(server_.connections(), 0) << "connections seen after:" << connections;
}

INSTANTIATE_TEST_SUITE_P(Carriers, OutgoingConnectionTest,
                         ::testing::Values(Carrier::StoredPage, Carrier::PageWithoutPolicy),
                         [](const auto& info) {
                             return info.param == Carrier::StoredPage ? "InAStoredPage"
                                                                      : "InAPageWithoutPolicy";
                         });

// A page that asks to print: the view answers the request itself.
class PrintRequestTest : public GameViewFixture {
  protected:
    // Counts the view's print requests as they are made, before any handler answers them.
    static gboolean CountRequest(GSignalInvocationHint*, guint, const GValue*, gpointer count) {
        ++*static_cast<int*>(count);
        return TRUE; // stay hooked
    }

    // Cancels every dialog that opens, so that a print dialog, which runs its own loop, cannot
    // hold the test; counts them.
    static gboolean CancelDialogs(gpointer count) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next) {
            if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
                ++*static_cast<int*>(count);
                gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_CANCEL);
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    DebugLines debug_;
};

TEST_F(PrintRequestTest, OpensNoDialogAndReachesNoPrinter) {
    // The printer service the toolkit would ask is the test's own server.
    LoopbackServer printers(LoopbackServer::Answer::Nothing);
    g_setenv("CUPS_SERVER", printers.Origin().c_str(), TRUE);
    int requests = 0;
    int dialogs = 0;
    const guint signal = g_signal_lookup("print", WEBKIT_TYPE_WEB_VIEW);
    const gulong hook = g_signal_add_emission_hook(signal, 0, CountRequest, &requests, nullptr);
    const guint watch = g_timeout_add(20, CancelDialogs, &dialogs);
    ASSERT_TRUE(Load(Address("Welcome.html")));
    for (int i = 0; i < 3; ++i) {
        Run("window.print(); return 1;");
    }
    EXPECT_TRUE(WaitUntil([&] { return requests >= 3; }, kOnMainLoop)) << requests;
    // What the toolkit did with the requests is done by the time the page answers again.
    Run("return 1;");
    PumpPending();
    g_source_remove(watch);
    g_signal_remove_emission_hook(signal, hook);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(printers.connections(), 0);
    int refusals = 0;
    for (const auto& line : debug_.lines()) {
        refusals += line == "Refused to print" ? 1 : 0;
    }
    EXPECT_EQ(refusals, 3);
}

// A page that writes the clipboard in every way it has, on the player's click (which the engine
// requires for a write) and as the player drags the pointer over its text.
constexpr char kClipboardWriter[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8">
<title>clipboard</title></head><body>
<p id="text" style="font-size:40px">selected by the pointer</p>
<p id="script">selected by the script</p>
<input id="field" value="selected in a field">
<div id="editable" contenteditable="true">selected in an editable block</div>
<iframe id="empty"></iframe>
<script>
window.testWrites = [];
document.addEventListener('copy', event => {
    event.clipboardData.setData('text/plain', 'copied by the page');
    event.preventDefault();
});
document.addEventListener('mouseup', () => {
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText('written by the page').then(
            () => testWrites.push('writeText'), () => testWrites.push('writeText refused'));
    } else {
        testWrites.push('no navigator.clipboard');
    }
    testWrites.push('copy ' + document.execCommand('copy'));
    getSelection().selectAllChildren(document.getElementById('script'));
    testWrites.push('cut ' + document.execCommand('cut'));
    document.getElementById('field').select();
    testWrites.push('field ' + document.execCommand('copy'));
    const editable = document.getElementById('editable');
    editable.focus();
    getSelection().selectAllChildren(editable);
    testWrites.push('editable ' + document.execCommand('copy'));
    const pristine = document.getElementById('empty').contentWindow.Document.prototype.execCommand;
    testWrites.push('empty frame ' + pristine.call(document, 'copy'));
    testWrites.push('done');
});
</script></body></html>)html";

class ClipboardWriteTest : public PointedViewFixture {};

TEST_F(ClipboardWriteTest, LeavesClipboardAndPrimarySelectionAsTheyWere) {
    if (ViewWindow() == 0) {
        GTEST_SKIP() << "the pointer is the X server's";
    }
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    GtkClipboard* primary = gtk_clipboard_get(GDK_SELECTION_PRIMARY);
    gtk_clipboard_set_text(clipboard, "the player's clipboard", -1);
    gtk_clipboard_set_text(primary, "the player's selection", -1);
    webkit_web_view_load_html(view(), kClipboardWriter, Address("Clipboard.html").c_str());
    ASSERT_TRUE(WaitForLoad());
    // A drag over the text, then the click's release, on which the page writes.
    ASSERT_TRUE(PointAt("text", 0.02));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(PointAt("text", 0.9));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    const std::string writes =
        Run("const over = () => testWrites.includes('done') && testWrites.some("
            "w => w.startsWith('writeText') || w == 'no navigator.clipboard');"
            "for (let i = 0; i < 600 && !over(); ++i) {"
            "await new Promise(r => setTimeout(r, 50)); } return testWrites.join(', ');")
            .value_or("");
    EXPECT_NE(writes.find("done"), std::string::npos) << writes;
    // The engine's writes reach the toolkit before the page's next answer.
    Run("return 1;");
    PumpPending();
    GCharPtr clipboardText(gtk_clipboard_wait_for_text(clipboard));
    GCharPtr primaryText(gtk_clipboard_wait_for_text(primary));
    EXPECT_STREQ(clipboardText.get(), "the player's clipboard") << writes;
    EXPECT_STREQ(primaryText.get(), "the player's selection") << writes;
}

} // namespace
} // namespace marrowbay::testing
