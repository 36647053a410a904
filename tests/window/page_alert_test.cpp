// SPDX-License-Identifier: MIT
// The page's alerts in the program, with real input under a window manager: each is a modal
// message box of the shell ("Marrowbay", the warning icon, OK) over the main window; while it is
// open the accelerators, the menu bar and the page's input are held back and the page's timer
// does not run; Enter or Escape closes it and the page goes on. No window title ever shows the
// page's address or the program's path.

#include "framework/command_ids.h"
#include "host/resource_address.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace marrowbay::testing {
namespace {

const std::string kInstructions =
    "GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n Press \"W\" and \"S\" "
    "to move up and down \n\n You get points on whenever your dog moves \n\n And a award of 1000 "
    "points when you take the Red Berry. \n\n Avoid the fishes else you will be killed. \n\n ";

// Every run of a repeating timer of the page is posted to the handler "tick" once it is done.
constexpr char kTickCounter[] = R"js((function () {
    var every = window.setInterval;
    window.setInterval = function (handler, delay) {
        var run = typeof handler == 'function' ? handler : function () { (0, eval)(handler); };
        return every.call(window, function () {
            run();
            window.webkit.messageHandlers.tick.postMessage(1);
        }, delay);
    };
})();)js";

// Five of the page's 200 ms timer periods: the least time an alert is kept open to watch that no
// tick comes.
constexpr auto kWatchOpenAlert = std::chrono::milliseconds(1000);

class PageAlert : public AppFixture {
  protected:
    static void SetUpTestSuite() {
        manager_ = std::make_unique<WindowManager>();
        ASSERT_TRUE(manager_->Running());
        AppFixture::SetUpTestSuite();
        ASSERT_NE(frame_, nullptr);

        WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(WebView());
        WebKitUserScript* script =
            webkit_user_script_new(kTickCounter, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
        g_signal_connect(content, "script-message-received::tick",
                         G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*,
                                        gpointer) { ++ticks_; }),
                         nullptr);
        webkit_user_content_manager_register_script_message_handler(content, "tick");
        g_signal_connect(WebView(), "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                             if (event == WEBKIT_LOAD_STARTED) {
                                 ++loads_;
                             }
                         }),
                         nullptr);
    }
    static void TearDownTestSuite() {
        AppFixture::TearDownTestSuite();
        manager_.reset();
    }

    // A fresh Level I page (Start New Game, as the player starts it), its timer running.
    void SetUp() override {
        const int loads = loads_;
        ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+n"}));
        ASSERT_TRUE(WaitUntil(
            [&] { return loads_ > loads && !webkit_web_view_is_loading(WebView()); }, kOnMainLoop));
        const int ticks = ticks_;
        ASSERT_TRUE(WaitUntil([&] { return ticks_ > ticks; }, kOnMainLoop));
    }

    static int Score() {
        return std::atoi(RunScript(WebView(), "return document.forms.form1.score.value;")
                             .value_or("-1")
                             .c_str());
    }

    // Clicks the page's Instructions button and waits until the alert's box has the focus.
    GtkWindow* OpenInstructions() {
        const auto place = RunScript(WebView(), "const b = [...document.querySelectorAll('input')]"
                                                "  .find(i => i.value == 'Instructions');"
                                                "const r = b.getBoundingClientRect();"
                                                "return [Math.round(r.left + r.width / 2),"
                                                "        Math.round(r.top + r.height / 2)];");
        int x = 0;
        int y = 0;
        if (!place || std::sscanf(place->c_str(), "%d,%d", &x, &y) != 2) {
            ADD_FAILURE() << "no Instructions button";
            return nullptr;
        }
        GtkWidget* view = GTK_WIDGET(WebView());
        const auto [centerX, centerY] = ScreenCenter(view);
        const int left = centerX - gtk_widget_get_allocated_width(view) / 2;
        const int top = centerY - gtk_widget_get_allocated_height(view) / 2;
        if (!TypeKeysX11(window_, {}) || !Xdotool({"mousemove", "--sync", std::to_string(left + x),
                                                   std::to_string(top + y), "click", "1"})) {
            ADD_FAILURE() << "xdotool failed";
            return nullptr;
        }
        GtkWindow* box = nullptr;
        if (!WaitUntil(
                [&] {
                    box = ShownDialog();
                    return box != nullptr && FocusedWindow() == XWindowOf(GTK_WIDGET(box));
                },
                kOnMainLoop)) {
            ADD_FAILURE() << "no alert box with the focus";
            return nullptr;
        }
        return box;
    }

    static inline std::unique_ptr<WindowManager> manager_;
    static inline int ticks_ = 0;
    static inline int loads_ = 0;
};

TEST_F(PageAlert, IsTheShellsModalBoxThatHoldsThePageUntilEnterAnswersIt) {
    const int scoreBefore = Score();
    GtkWindow* box = OpenInstructions();
    ASSERT_NE(box, nullptr);
    const auto opened = std::chrono::steady_clock::now();
    const int ticksAtOpen = ticks_;
    const int loadsAtOpen = loads_;
    const unsigned long boxWindow = XWindowOf(GTK_WIDGET(box));

    // The shell's message box, over the main window.
    EXPECT_STREQ(gtk_window_get_title(box), "Marrowbay");
    EXPECT_EQ(WindowTitle(boxWindow), "Marrowbay");
    EXPECT_TRUE(gtk_window_get_modal(box));
    EXPECT_EQ(gtk_window_get_transient_for(box), frame_->GetWindow());
    const DialogContents contents = ContentsOf(GTK_WIDGET(box));
    EXPECT_EQ(contents.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(contents.icons, std::vector<std::string>{"dialog-warning"});
    EXPECT_EQ(contents.labels, std::vector<std::string>{kInstructions});

    // No window shows an address or the program's path.
    const std::string program = ProgramFilePath().ValueOr("/no program path");
    for (const std::string& title : AllWindowTitles()) {
        EXPECT_EQ(title.find("res:"), std::string::npos) << title;
        EXPECT_EQ(title.find(program), std::string::npos) << title;
    }

    // Start New Game's key with the box focused; a click on the menu bar's File item; then, with
    // the main window given the keyboard behind the box's back, the key again and a game key.
    ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
    GtkWidget* newItem = frame_->GetMenuItem(ID_FILE_NEW);
    ASSERT_NE(newItem, nullptr);
    GtkWidget* fileMenu = gtk_widget_get_parent(newItem);
    GtkWidget* fileItem = gtk_menu_get_attach_widget(GTK_MENU(fileMenu));
    const auto [fileX, fileY] = ScreenCenter(fileItem);
    ASSERT_TRUE(Xdotool(
        {"mousemove", "--sync", std::to_string(fileX), std::to_string(fileY), "click", "1"}));
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(window_), "key", "ctrl+n", "d"}));
    Settle();
    // The page's timer would have run five times meanwhile.
    WaitUntil([&] { return std::chrono::steady_clock::now() - opened >= kWatchOpenAlert; },
              kOnMainLoop);
    Settle();

    EXPECT_EQ(ShownDialog(), box);
    EXPECT_FALSE(gtk_widget_get_mapped(fileMenu));
    EXPECT_EQ(loads_, loadsAtOpen);
    EXPECT_EQ(ticks_, ticksAtOpen);

    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(boxWindow), "key", "Return"}));
    ASSERT_TRUE(WaitUntil([] { return ShownDialog() == nullptr; }, kOnMainLoop));

    // The page goes on: its timer runs again, the keys sent while the box was open did nothing,
    // and the next game key scores.
    EXPECT_TRUE(WaitUntil([&] { return ticks_ > ticksAtOpen; }, kOnMainLoop));
    EXPECT_EQ(loads_, loadsAtOpen);
    EXPECT_EQ(Score(), scoreBefore);
    ASSERT_TRUE(TypeKeysX11(window_, {"d"}));
    EXPECT_TRUE(WaitUntil([&] { return Score() > scoreBefore; }, kOnMainLoop)) << Score();
    EXPECT_STREQ(gtk_window_get_title(frame_->GetWindow()), "Marrowbay");
}

TEST_F(PageAlert, EscapeAnswersItToo) {
    GtkWindow* box = OpenInstructions();
    ASSERT_NE(box, nullptr);
    const int ticksAtOpen = ticks_;
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitUntil([] { return ShownDialog() == nullptr; }, kOnMainLoop));
    EXPECT_TRUE(WaitUntil([&] { return ticks_ > ticksAtOpen; }, kOnMainLoop));
}

} // namespace
} // namespace marrowbay::testing
