// SPDX-License-Identifier: MIT

#include "tests/support/app_session.h"

#include "framework/win_app.h"
#include "host/resource_address.h"
#include "tests/support/harness_script.h"

#include <cstdlib>
#include <gdk/gdkx.h>

namespace marrowbay::testing {

namespace {

// Whether the X server shows the window now: a window GTK has only asked to map cannot take the
// focus yet (xdotool fails with BadMatch).
bool IsViewableOnServer(unsigned long window) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    gdk_x11_display_error_trap_push(display);
    XWindowAttributes attributes{};
    const Status got =
        XGetWindowAttributes(gdk_x11_display_get_xdisplay(display), window, &attributes);
    const bool failed = gdk_x11_display_error_trap_pop(display) != 0;
    return got != 0 && !failed && attributes.map_state == IsViewable;
}
} // namespace

bool InitDisplay() {
    static const bool ready = [] {
        static char name[] = "marrowbay-window-test";
        static char* argv[] = {name, nullptr};
        return AfxWinInit(1, argv).Ok();
    }();
    return ready;
}

CMainFrame* StartWithoutSplash(CMarrowbayApp& app) {
    std::string name = "marrowbay";
    std::string embedding = "-Embedding";
    char* argv[] = {name.data(), embedding.data(), nullptr};
    app.SetCommandLine(2, argv);
    if (!app.InitInstance()) {
        return nullptr;
    }
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd());
    // Viewable, not only asked to show: a window manager maps it in its own time.
    const bool shown =
        frame != nullptr && WaitUntil(
                                [frame] {
                                    GdkWindow* window = gtk_widget_get_window(frame->GetSafeHwnd());
                                    return window != nullptr && gdk_window_is_viewable(window);
                                },
                                kOnMainLoop);
    return shown ? frame : nullptr;
}

bool TypeKeysX11(unsigned long window, const std::vector<std::string>& keys) {
    // A window manager that is still busy with a window that just went (a splash screen, say)
    // may refuse the focus for a moment: asked again until it takes it.
    if (!WaitUntil([&] { return IsViewableOnServer(window); }, kOnMainLoop) ||
        !WaitUntil(
            [&] {
                return Xdotool({"windowfocus", "--sync", WindowArgument(window)});
            },
            kOnMainLoop)) {
        return false;
    }
    if (keys.empty()) {
        return true;
    }
    std::vector<std::string> arguments{"key", "--clearmodifiers"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return Xdotool(arguments);
}

CHtmlView* HtmlViewOf(CFrameWnd& frame) {
    return dynamic_cast<CHtmlView*>(frame.GetActiveView());
}

std::string MessagePane(CFrameWnd& frame) {
    return frame.GetStatusBar() != nullptr ? frame.GetStatusBar()->GetPaneText(0) : std::string();
}

const char* FixtureBase() {
    static const std::string base =
        FormResourceAddress(OwnProgramFilePath().ValueOr(""), "Fixture.html");
    return base.c_str();
}

void HoldGamePagesStill() {
    static const bool hooked = [] {
        g_type_class_ref(WEBKIT_TYPE_WEB_VIEW); // the signal is known once the class exists
        g_signal_add_emission_hook(
            g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0,
            +[](GSignalInvocationHint*, guint count, const GValue* values, gpointer) -> gboolean {
                auto* view = count > 0 ? WEBKIT_WEB_VIEW(g_value_get_object(&values[0])) : nullptr;
                if (view != nullptr && !g_object_get_data(G_OBJECT(view), "held-still")) {
                    g_object_set_data(G_OBJECT(view), "held-still", GINT_TO_POINTER(1));
                    HarnessConfig config;
                    config.fix_screen = false;
                    AddDocumentStartScript(view, HarnessScript(config).c_str());
                }
                return TRUE;
            },
            nullptr, nullptr);
        return true;
    }();
    (void)hooked;
}

bool ShowPage(WebKitWebView* view, const std::string& html, const std::string& baseUri) {
    // An alert of the page being replaced (the game lost while a slow test looked elsewhere) holds
    // the page's script, and no new page loads until it is answered: answered as a player would.
    for (GtkWindow* dialog = ShownDialog(); dialog != nullptr;) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        PumpPending();
        GtkWindow* next = ShownDialog();
        dialog = next != dialog ? next : nullptr; // one that stays is not an alert: left alone
    }
    // A load still going (the program's first page, on a busy machine) would end as cancelled by
    // this one, and be taken for this one's failure.
    WaitUntil([view] { return !webkit_web_view_is_loading(view); }, kOnMainLoop);
    webkit_web_view_load_html(view, html.c_str(), baseUri.c_str());
    return WaitForLoad(view) == LoadEnd::Finished;
}

std::optional<std::string> RunScript(WebKitWebView* view, const std::string& script) {
    const ScriptOutcome outcome =
        RunInPage(view, "(() => { " + script + " })()", ScriptKind::Expression, kPatience);
    return outcome.text;
}

} // namespace marrowbay::testing

namespace marrowbay::testing {

void Settle() {
    gdk_display_sync(gdk_display_get_default());
    PumpPending();
}

GtkWindow* ShownDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (GTK_IS_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
            found = GTK_WINDOW(item->data);
        }
    }
    g_list_free(windows);
    return found;
}

unsigned long FocusedWindow() {
    return std::strtoul(RunTool({"xdotool", "getwindowfocus"}).value_or("0").c_str(), nullptr, 10);
}

namespace {

void Collect(GtkWidget* widget, DialogContents& contents) {
    if (GTK_IS_BUTTON(widget)) {
        const char* label = gtk_button_get_label(GTK_BUTTON(widget));
        contents.buttons.emplace_back(label ? label : "");
        return;
    }
    if (GTK_IS_LABEL(widget)) {
        contents.labels.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    }
    if (GTK_IS_IMAGE(widget) &&
        gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
        const char* name = nullptr;
        gtk_image_get_icon_name(GTK_IMAGE(widget), &name, nullptr);
        contents.icons.emplace_back(name ? name : "");
    }
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                Collect(child, *static_cast<DialogContents*>(data));
            },
            &contents);
    }
}

} // namespace

DialogContents ContentsOf(GtkWidget* widget) {
    DialogContents contents;
    Collect(widget, contents);
    return contents;
}

std::pair<int, int> ScreenCenter(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, top, allocation.width / 2, allocation.height / 2, &x,
                                     &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return {originX + x, originY + y};
}

bool CentredOn(const GdkRectangle& box, const GdkRectangle& on) {
    return std::abs((box.x + box.width / 2) - (on.x + on.width / 2)) <= 1 &&
           std::abs((box.y + box.height / 2) - (on.y + on.height / 2)) <= 1;
}

std::string Describe(const GdkRectangle& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
           std::to_string(box.x) + "+" + std::to_string(box.y);
}

} // namespace marrowbay::testing

namespace marrowbay::testing {

void AppFixture::SetUpTestSuite() {
    ASSERT_TRUE(InitDisplay());
    app_ = std::make_unique<CMarrowbayApp>();
    frame_ = StartWithoutSplash(*app_);
    ASSERT_NE(frame_, nullptr);
    window_ = XWindowOf(frame_->GetSafeHwnd());
}

void AppFixture::TearDownTestSuite() {
    frame_ = nullptr;
    window_ = 0;
    app_.reset();
}

void AppFixture::StartWindowManager() {
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(windowManager_->Running());
    ASSERT_TRUE(InitDisplay());
}

bool AppFixture::MouseTo(GtkWidget* widget) {
    const auto [x, y] = ScreenCenter(widget);
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

} // namespace marrowbay::testing
