// SPDX-License-Identifier: MIT
// Start-up that cannot make its window: the framework's message in the shell's message box, the
// debug line for a status bar that cannot be made, and a non-zero exit status.

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "host/marrowbay_doc.h"
#include "host/marrowbay_view.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/main_frame.h"
#include "tests/support/app_session.h"
#include "tests/support/debug_lines.h"

#include <array>
#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

// A view whose engine cannot be created.
class NoEngineView : public CMarrowbayView {
  protected:
    GObjectPtr<WebKitWebView> CreateWebView() override { return nullptr; }
};

// Start-up as the program's, with the document template's pieces given by the test.
class StartApp : public CWinApp {
  public:
    StartApp(const ResourceSet& resources, RuntimeClass<CView> viewClass)
        : CWinApp(resources), viewClass_(std::move(viewClass)) {
        MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    }
    bool InitInstance() override {
        AddDocTemplate(
            std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS<CMarrowbayDoc>(),
                                                 RUNTIME_CLASS<CMainFrame>(), viewClass_));
        OnFileNew();
        return GetMainWnd() != nullptr;
    }

  private:
    RuntimeClass<CView> viewClass_;
};

// What the message box showed, read from its widgets while it is open.
struct MessageBoxSeen {
    int count = 0;
    std::string caption;
    std::string text;
    std::string icon;
    std::vector<std::string> buttons;
};

// Watches for the message box while start-up runs, reads it, and presses Enter on it.
gboolean AnswerMessageBox(gpointer data) {
    auto* seen = static_cast<MessageBoxSeen*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node != nullptr; node = node->next) {
        GtkWidget* window = GTK_WIDGET(node->data);
        if (!GTK_IS_DIALOG(window) || !gtk_widget_get_mapped(window) ||
            g_object_get_data(G_OBJECT(window), "answered")) {
            continue;
        }
        // Our map request must have reached the X server before xdotool can focus the window.
        gdk_display_sync(gtk_widget_get_display(window));
        if (!TypeKeysX11(XWindowOf(window), {"Return"})) {
            continue; // again at the next look
        }
        g_object_set_data(G_OBJECT(window), "answered", GINT_TO_POINTER(1));
        ++seen->count;
        seen->caption = gtk_window_get_title(GTK_WINDOW(window));
        const DialogContents contents = ContentsOf(gtk_bin_get_child(GTK_BIN(window)));
        for (const std::string& label : contents.labels) {
            seen->text += label;
        }
        if (!contents.icons.empty()) {
            seen->icon = contents.icons.back();
        }
        seen->buttons.insert(seen->buttons.end(), contents.buttons.begin(), contents.buttons.end());
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
}

struct StartResult {
    int exitCode = -1;
    MessageBoxSeen box;
    std::vector<std::string> debugLines;
};

StartResult RunStart(const ResourceSet& resources, RuntimeClass<CView> viewClass) {
    StartResult result;
    const DebugLines debug;
    const guint watch = g_timeout_add(50, AnswerMessageBox, &result.box);
    {
        StartApp app(resources, std::move(viewClass));
        static char name[] = "marrowbay";
        static char* argv[] = {name, nullptr};
        result.exitCode = AfxWinMain(app, 1, argv);
    }
    g_source_remove(watch);
    result.debugLines = debug.lines();
    return result;
}

TEST(StartFailure, ViewWithoutEngineEndsStartWithTheFrameworkMessage) {
    const StartResult result = RunStart(ProgramResources(), RUNTIME_CLASS<NoEngineView>());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.box.count, 1);
    EXPECT_EQ(result.box.caption, "Marrowbay");
    EXPECT_EQ(result.box.text, "Failed to create empty document.");
    EXPECT_EQ(result.box.icon, "dialog-warning");
    EXPECT_EQ(result.box.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(result.debugLines.empty());
}

TEST(StartFailure, StatusBarWithoutItsIndicatorTextWritesTheDebugLine) {
    // The program's tables, but the string table lacks "SCRL".
    static constexpr std::array<StringEntry, 6> entries{{
        {IDR_MAINFRAME, "Marrowbay\n\nMarrow\n\n\nMarrowbay.Document\nMarrow Document"},
        {AFX_IDS_APP_TITLE, "Marrowbay"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
    }};
    ResourceSet resources = ProgramResources();
    resources.strings = StringTable(entries);

    const StartResult result = RunStart(resources, RUNTIME_CLASS<CMarrowbayView>());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.debugLines, std::vector<std::string>{"Failed to create status bar"});
    EXPECT_EQ(result.box.count, 1);
    EXPECT_EQ(result.box.text, "Failed to create empty document.");
}

} // namespace
} // namespace marrowbay::testing
