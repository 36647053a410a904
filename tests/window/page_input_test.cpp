// SPDX-License-Identifier: MIT
// What reaches the page and what the page can reach: accelerator keys are used up by the frame
// while the game's keys go on to the page; Ctrl+N opens the first page again; the hovered link's
// address shows in the status bar; the page's title and its window requests change nothing; a
// window covering the whole frame takes the page off the screen, not its timers nor its keys; a
// page that cannot be loaded gives way to the program's own short text, which names no path.

#include "framework/build_config.h"
#include "framework/document.h"
#include "host/resource_address.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace marrowbay::testing {
namespace {

// Logs every key event the page receives: "down:<keyCode>:<modifiers>" and "press:<charCode>".
constexpr char kKeyPage[] = R"html(<html><head><title>Key log</title></head><body>
<a id="link" href="http://fixture.invalid/hover-target" style="position:absolute; left:200px;
   top:150px; width:300px; height:120px; display:block; font-size:40px">a link</a>
<script>
window.keyLog = [];
const mods = e => (e.ctrlKey ? 'c' : '') + (e.shiftKey ? 's' : '') + (e.altKey ? 'a' : '');
document.addEventListener('keydown', e => keyLog.push('down:' + e.keyCode + ':' + mods(e)));
document.addEventListener('keypress', e => keyLog.push('press:' + e.charCode));
window.ticks = 0;
setInterval(() => ticks++, 20);
</script></body></html>)html";

class PageInput : public AppFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(ShowPage(WebView(), kKeyPage, kFixtureBase)); }

    static std::string KeyLog() {
        return RunScript(WebView(), "return keyLog.join(' ');").value_or("(no page)");
    }
};

TEST_F(PageInput, AcceleratorKeysAreUsedUpAndTheGameKeysReachThePage) {
    // Ctrl+O and Ctrl+S belong to the table too, but open file dialogs once they work.
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+c", "ctrl+v", "ctrl+x", "ctrl+z", "shift+Insert",
                                      "ctrl+Insert", "shift+Delete", "alt+BackSpace", "F6",
                                      "shift+F6", "w", "a", "s", "d", "ctrl+shift+n", "x"}));
    // The last key reaching the page means every key before it has been dealt with.
    ASSERT_TRUE(
        WaitUntil([] { return KeyLog().find("press:120") != std::string::npos; }, kOnMainLoop))
        << KeyLog();

    // Key events of keys other than the modifiers themselves (Control 17, Shift 16, Alt 18).
    std::string seen;
    for (std::string rest = KeyLog(); !rest.empty();) {
        const auto space = rest.find(' ');
        const std::string entry = rest.substr(0, space);
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
        if (entry.starts_with("down:16:") || entry.starts_with("down:17:") ||
            entry.starts_with("down:18:")) {
            continue;
        }
        seen += (seen.empty() ? "" : " ") + entry;
    }
    EXPECT_EQ(seen, "down:87: press:119 down:65: press:97 down:83: press:115 down:68: press:100 "
                    "down:78:cs press:78 down:88: press:120");
    // Ctrl+Shift+N is not Start New Game: the page is still this one.
    EXPECT_STREQ(webkit_web_view_get_uri(WebView()), kFixtureBase);
}

TEST_F(PageInput, CtrlNOpensTheFirstPageAgainWithoutAQuestion) {
    const auto program = ProgramFilePath();
    ASSERT_TRUE(program) << program.GetError().what;
    const std::string first = FormResourceAddress(*program, kFirstPageId);
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+n"}));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const char* uri = webkit_web_view_get_uri(WebView());
            return uri != nullptr && uri == first;
        },
        kOnMainLoop))
        << webkit_web_view_get_uri(WebView());
    CDocument* document = frame_->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), "Untitled");
    EXPECT_EQ(document->GetPathName(), "");
    EXPECT_FALSE(document->IsModified());
    EXPECT_STREQ(gtk_window_get_title(frame_->GetWindow()), "Marrowbay");
}

TEST_F(PageInput, HoveredLinkAddressShowsInTheMessagePane) {
    const auto box = RunScript(WebView(), "const r = link.getBoundingClientRect();"
                                          "return [Math.round(r.left + r.width / 2),"
                                          "        Math.round(r.top + r.height / 2)];");
    ASSERT_TRUE(box.has_value());
    int linkX = 0;
    int linkY = 0;
    ASSERT_EQ(std::sscanf(box->c_str(), "%d,%d", &linkX, &linkY), 2) << *box;
    GtkWidget* view = GTK_WIDGET(WebView());
    const auto [centerX, centerY] = ScreenCenter(view);
    const int left = centerX - gtk_widget_get_allocated_width(view) / 2;
    const int top = centerY - gtk_widget_get_allocated_height(view) / 2;

    ASSERT_TRUE(Xdotool(
        {"mousemove", "--sync", std::to_string(left + linkX), std::to_string(top + linkY)}));
    EXPECT_TRUE(WaitUntil(
        [] { return MessagePane(*frame_) == "http://fixture.invalid/hover-target"; }, kOnMainLoop))
        << MessagePane(*frame_);
    ASSERT_TRUE(
        Xdotool({"mousemove", "--sync", std::to_string(left + 20), std::to_string(top + 20)}));
    EXPECT_TRUE(WaitUntil([] { return MessagePane(*frame_).empty(); }, kOnMainLoop))
        << MessagePane(*frame_);
}

TEST_F(PageInput, PageTitleAndWindowRequestsChangeNothing) {
    GtkWindow* window = frame_->GetWindow();
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &x, &y);

    ASSERT_TRUE(RunScript(WebView(), "document.title = 'Changed by the page';"
                                     "window.resizeTo(300, 200); window.moveTo(40, 30);"
                                     "return true;"));
    // The engine has the new title; the window requests this engine keeps to itself, and the
    // frame would not follow them if it passed them on.
    EXPECT_TRUE(WaitUntil(
        [] {
            const char* title = webkit_web_view_get_title(WebView());
            return title != nullptr && std::string(title) == "Changed by the page";
        },
        kOnMainLoop));
    Settle();

    EXPECT_STREQ(gtk_window_get_title(window), "Marrowbay");
    EXPECT_EQ(frame_->GetActiveDocument()->GetTitle(), "Untitled");
    int newWidth = 0;
    int newHeight = 0;
    gtk_window_get_size(window, &newWidth, &newHeight);
    EXPECT_EQ(newWidth, width);
    EXPECT_EQ(newHeight, height);
    int newX = 0;
    int newY = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &newX, &newY);
    EXPECT_EQ(newX, x);
    EXPECT_EQ(newY, y);
}

TEST_F(PageInput, AWindowOverTheWholeFrameStopsThePaintingButNotTheGame) {
    ASSERT_TRUE(TypeKeysX11(window_, {}));
    const auto ticks = [] {
        return std::stoi(RunScript(WebView(), "return '' + ticks;").value_or("0"));
    };
    GtkWidget* view = GTK_WIDGET(WebView());

    // Another program's window over the whole screen, raised above the frame.
    const int cover = StartProcess({"xmessage", "-name", "marrowbay-cover", "-geometry",
                                    "4000x4000+0+0", "covering the game"});
    ASSERT_GT(cover, 0);
    const auto coverWindow =
        RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--classname", "marrowbay-cover"});
    ASSERT_TRUE(coverWindow.has_value());
    const std::string id = coverWindow->substr(0, coverWindow->find('\n'));
    EXPECT_TRUE(Xdotool({"windowmove", id, "0", "0", "windowraise", id}));
    EXPECT_TRUE(WaitUntil([&] { return !gtk_widget_get_child_visible(view); }, kOnMainLoop))
        << "the view stayed on the screen under a window that covers it whole";
    // The page's timers go on meanwhile.
    const int before = ticks();
    EXPECT_TRUE(WaitUntil([&] { return ticks() >= before + 10; }, kOnMainLoop)) << ticks();

    StopProcess(cover, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return gtk_widget_get_child_visible(view); }, kOnMainLoop))
        << "the view did not come back when the frame was uncovered";
    // The page has the keyboard again, as before.
    EXPECT_TRUE(gtk_widget_is_focus(view));
    ASSERT_TRUE(TypeKeysX11(window_, {"d"}));
    EXPECT_TRUE(
        WaitUntil([] { return KeyLog().find("press:100") != std::string::npos; }, kOnMainLoop))
        << KeyLog();
}

TEST_F(PageInput, APageThatCannotBeLoadedShowsTheProgramsShortText) {
    const auto program = ProgramFilePath();
    ASSERT_TRUE(program) << program.GetError().what;
    const std::string missing = FormResourceAddress(*program, "Nothing.html");
    HtmlViewOf(*frame_)->Navigate(missing);
    EXPECT_EQ(WaitForLoad(WebView()), LoadEnd::Failed);
    // The program's text takes the failed page's place, under the failed address.
    const auto title = [] {
        const char* text = webkit_web_view_get_title(WebView());
        return std::string(text != nullptr ? text : "");
    };
    EXPECT_TRUE(
        WaitUntil([&] { return title() == "Marrowbay" && !webkit_web_view_is_loading(WebView()); },
                  kOnMainLoop))
        << title();
    const char* uri = webkit_web_view_get_uri(WebView());
    EXPECT_EQ(std::string(uri != nullptr ? uri : ""), missing);
    const std::string shown =
        RunScript(WebView(), "return document.documentElement.outerHTML;").value_or("");
    EXPECT_NE(shown.find("This page is not available."), std::string::npos) << shown;
    for (const std::string& part : {*program, std::string("res:"), std::string("Nothing.html")}) {
        EXPECT_EQ(shown.find(part), std::string::npos) << part << " in " << shown;
    }
}

} // namespace
} // namespace marrowbay::testing
