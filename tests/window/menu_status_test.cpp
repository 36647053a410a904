// SPDX-License-Identifier: MIT
// The main frame's menu and status bar, driven with real keys and mouse through the program's
// own application object: prompts, grayed items, the status bar toggle and the lock indicators.

#include "framework/command_ids.h"
#include "resources/resource_ids.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

#include <gtest/gtest.h>
#include <memory>

namespace marrowbay::testing {
namespace {

class MenuAndStatusBar : public AppFixture {
  protected:
    static void SetUpTestSuite() {
        AppFixture::SetUpTestSuite();
        ASSERT_NE(frame_, nullptr);
        // A quiet page: the game would only get in the way here.
        ASSERT_TRUE(ShowPage(WebView(), kBlankPage, kFixtureBase));
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(WaitUntil([] { return MessagePane(*frame_) == "Ready"; }, kOnMainLoop));
    }

    static bool Press(const std::vector<std::string>& keys) { return TypeKeysX11(window_, keys); }
    static bool PaneShows(const std::string& text) {
        return WaitUntil([&] { return MessagePane(*frame_) == text; }, kOnMainLoop);
    }
    static GtkWidget* Popup(unsigned command) {
        return gtk_widget_get_parent(frame_->GetMenuItem(command));
    }
};

TEST_F(MenuAndStatusBar, KeyboardHighlightShowsEachPromptAndClosingShowsReady) {
    struct Step {
        std::vector<std::string> keys;
        const char* pane;
    };
    const Step steps[] = {
        {{"F10"}, ""}, // the bar item File: no prompt
        {{"Down"}, "Create a new document"},
        {{"Down"}, "Quit the application; prompts to save documents"},
        {{"Right"}, "Show or hide the status bar"},
        {{"Right"}, "Display program information, version number and copyright"},
        {{"Right"}, "Shows Game Marrowbay"}, // grayed, yet highlighted with its prompt
        {{"Escape"}, "Ready"},               // one Escape closes the whole menu
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Press(step.keys));
        EXPECT_TRUE(PaneShows(step.pane))
            << "after " << step.keys.front() << " the pane shows \"" << MessagePane(*frame_) << '"';
    }
}

// Alt and a popup's letter open that popup with its first item highlighted, wherever the pointer
// rests: over the bar item File as well, where the crossings GDK makes up as the bar changes
// must not move the menu to File.
TEST_F(MenuAndStatusBar, AltAndALetterOpenThatPopupWhereverThePointerRests) {
    struct Case {
        const char* key;
        unsigned first; // the popup's first item
        const char* pane;
    };
    const Case cases[] = {
        {"alt+h", ID_APP_ABOUT, "Display program information, version number and copyright"},
        {"alt+v", ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {"alt+f", ID_FILE_NEW, "Create a new document"},
    };
    ASSERT_TRUE(Press({}));
    ASSERT_TRUE(MouseTo(gtk_menu_get_attach_widget(GTK_MENU(Popup(ID_FILE_NEW)))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Press({c.key}));
        ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(Popup(c.first)); }, kOnMainLoop));
        EXPECT_TRUE(PaneShows(c.pane));
        // Whatever the keys set going has come and gone: still that popup, and only that one.
        Settle();
        for (const unsigned other : {ID_FILE_NEW, ID_VIEW_STATUS_BAR, ID_APP_ABOUT}) {
            EXPECT_EQ(gtk_widget_get_mapped(Popup(other)), other == c.first) << other;
        }
        EXPECT_EQ(MessagePane(*frame_), c.pane);
        ASSERT_TRUE(Press({"Escape"}));
        EXPECT_TRUE(PaneShows("Ready"));
    }
}

TEST_F(MenuAndStatusBar, ItemsNothingHandlesAreGrayedAndCannotBeChosen) {
    ASSERT_TRUE(Press({}));
    GtkWidget* otherGames = gtk_menu_get_attach_widget(GTK_MENU(Popup(ID_OTHER_GAMES_MARROWBAY)));
    // A click on the bar item opens its popup with nothing highlighted: the pane is empty.
    ASSERT_TRUE(MouseTo(otherGames));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    ASSERT_TRUE(WaitUntil([] { return gtk_widget_get_mapped(Popup(ID_OTHER_GAMES_MARROWBAY)); },
                          kOnMainLoop));
    EXPECT_TRUE(PaneShows(""));
    EXPECT_FALSE(frame_->IsMenuItemEnabled(ID_OTHER_GAMES_MARROWBAY));

    GtkWidget* item = frame_->GetMenuItem(ID_OTHER_GAMES_MARROWBAY);
    ASSERT_TRUE(MouseTo(item));
    EXPECT_TRUE(PaneShows("Shows Game Marrowbay"));
    // Clicking it does nothing: the menu stays open, the page stays.
    ASSERT_TRUE(Xdotool({"click", "1"}));
    Settle();
    EXPECT_TRUE(gtk_widget_get_mapped(Popup(ID_OTHER_GAMES_MARROWBAY)));
    EXPECT_STREQ(webkit_web_view_get_uri(HtmlViewOf(*frame_)->GetWebView()), kFixtureBase);

    ASSERT_TRUE(Press({"Escape"}));
    EXPECT_TRUE(PaneShows("Ready"));

    // The File popup's items all have handlers.
    ASSERT_TRUE(Press({"alt+f"}));
    ASSERT_TRUE(WaitUntil([] { return gtk_widget_get_mapped(Popup(ID_FILE_NEW)); }, kOnMainLoop));
    EXPECT_TRUE(frame_->IsMenuItemEnabled(ID_FILE_NEW));
    EXPECT_TRUE(frame_->IsMenuItemEnabled(ID_APP_EXIT));
    ASSERT_TRUE(Press({"Escape"}));
    EXPECT_TRUE(PaneShows("Ready"));
}

TEST_F(MenuAndStatusBar, StatusBarItemHidesAndShowsTheBarWithItsCheckMark) {
    CStatusBar& bar = frame_->StatusBar();
    GtkWidget* view = frame_->GetActiveView()->GetSafeHwnd();
    GtkWidget* item = frame_->GetMenuItem(ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(bar.IsWindowVisible());
    const int heightWithBar = gtk_widget_get_allocated_height(view);

    for (bool shown : {false, true}) {
        ASSERT_TRUE(Press({"alt+v"}));
        ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(Popup(ID_VIEW_STATUS_BAR)); },
                              kOnMainLoop));
        EXPECT_EQ(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)), !shown);
        ASSERT_TRUE(Press({"Return"}));
        EXPECT_TRUE(WaitUntil([&] { return bar.IsWindowVisible() == shown; }, kOnMainLoop));
        // The view takes the bar's room, or gives it back.
        EXPECT_TRUE(WaitUntil(
            [&] {
                const int height = gtk_widget_get_allocated_height(view);
                return shown ? height == heightWithBar : height > heightWithBar;
            },
            kOnMainLoop));
    }
    ASSERT_TRUE(Press({"alt+v"}));
    ASSERT_TRUE(
        WaitUntil([&] { return gtk_widget_get_mapped(Popup(ID_VIEW_STATUS_BAR)); }, kOnMainLoop));
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)));
    ASSERT_TRUE(Press({"Escape"}));
    EXPECT_TRUE(PaneShows("Ready"));
}

TEST_F(MenuAndStatusBar, LockIndicatorsFollowTheKeyboard) {
    CStatusBar& bar = frame_->StatusBar();
    struct Indicator {
        const char* key;
        unsigned id;
        const char* text;
    };
    const Indicator indicators[] = {
        {"Caps_Lock", ID_INDICATOR_CAPS, "CAP"},
        {"Num_Lock", ID_INDICATOR_NUM, "NUM"},
    };
    for (const Indicator& indicator : indicators) {
        int pane = 0;
        while (pane < bar.GetCount() && bar.GetItemID(pane) != indicator.id) {
            ++pane;
        }
        ASSERT_LT(pane, bar.GetCount()) << indicator.text;
        ASSERT_EQ(bar.GetPaneText(pane), "") << indicator.text;
        ASSERT_TRUE(Press({indicator.key}));
        EXPECT_TRUE(WaitUntil([&] { return bar.GetPaneText(pane) == indicator.text; }, kOnMainLoop))
            << indicator.text;
        ASSERT_TRUE(Press({indicator.key}));
        EXPECT_TRUE(WaitUntil([&] { return bar.GetPaneText(pane).empty(); }, kOnMainLoop))
            << indicator.text;
    }
}

} // namespace
} // namespace marrowbay::testing
