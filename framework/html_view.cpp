// SPDX-License-Identifier: MIT

#include "framework/html_view.h"

#include "framework/frame_wnd.h"
#include "framework/load_event_time.h"
#include "framework/message_box.h"
#include "framework/trace.h"

namespace marrowbay {

namespace {

// The engine's alert that a box answers, kept on the box until it goes.
constexpr char kScriptDialogKey[] = "marrowbay-script-dialog";

} // namespace

CHtmlView::~CHtmlView() {
    // An alert still open is answered before the engine goes.
    std::vector<GtkWidget*> open;
    for (const AlertBox& alert : alertBoxes_) {
        open.push_back(alert.box);
    }
    for (GtkWidget* box : open) {
        gtk_widget_destroy(box);
    }
}

int CHtmlView::OnCreate(CCreateContext* context) {
    if (CView::OnCreate(context) == -1) {
        return -1;
    }
    webView_ = CreateWebView();
    if (!webView_ || GetContentContainer() == nullptr) {
        return -1;
    }
    gtk_container_add(GetContentContainer(), GTK_WIDGET(webView_.get()));
    WebKitWebView* webView = webView_.get();
    signals_.push_back(
        Connect<&CHtmlView::OnMouseTargetChanged>(webView, "mouse-target-changed", this));
    signals_.push_back(Connect<&CHtmlView::OnLoadChanged>(webView, "load-changed", this));
    signals_.push_back(Connect<&CHtmlView::OnLoadFailed>(webView, "load-failed", this));
    signals_.push_back(Connect<&CHtmlView::OnScriptDialog>(webView, "script-dialog", this));
    // The engine notices a minimized window by itself, a covered one not: the window is told to
    // report how much of it can be seen.
    if (GtkWidget* window = GetParentFrame() ? GetParentFrame()->GetSafeHwnd() : nullptr) {
        gtk_widget_add_events(window, GDK_VISIBILITY_NOTIFY_MASK);
        signals_.push_back(
            Connect<&CHtmlView::OnVisibilityNotify>(window, "visibility-notify-event", this));
    }
    return 0;
}

gboolean CHtmlView::OnVisibilityNotify(GtkWidget*, GdkEventVisibility* event) {
    ShowPage(event->state != GDK_VISIBILITY_FULLY_OBSCURED);
    return FALSE;
}

void CHtmlView::ShowPage(bool onScreen) {
    // While other windows cover the whole window, the view is taken off the screen: the engine
    // then paints nothing, and the page's script and timers go on. (X11 alone tells of covering;
    // a compositor holds back the frames of a window no one sees by itself.)
    GtkWidget* widget = GTK_WIDGET(webView_.get());
    if (onScreen == static_cast<bool>(gtk_widget_get_child_visible(widget))) {
        return;
    }
    if (!onScreen) {
        // GTK takes the keyboard focus from a view taken off the screen; it comes back with it.
        pageHadFocus_ = gtk_widget_is_focus(widget);
    }
    gtk_widget_set_child_visible(widget, onScreen);
    if (onScreen && pageHadFocus_) {
        gtk_widget_grab_focus(widget);
    }
    TraceLine(onScreen ? TraceKind::kPageOnScreen : TraceKind::kPageOffScreen);
}

GObjectPtr<WebKitWebView> CHtmlView::CreateWebView() {
    return adoptSink(WEBKIT_WEB_VIEW(webkit_web_view_new()));
}

GtkWidget* CHtmlView::GetFocusWidget() const {
    return GTK_WIDGET(webView_.get());
}

void CHtmlView::Navigate(const std::string& url) {
    if (!webView_) {
        return;
    }
    TraceLine(TraceKind::kNavigate, url);
    webkit_web_view_load_uri(webView_.get(), url.c_str());
}

void CHtmlView::OnStatusTextChange(const std::string& text) {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetMessageText(text);
    }
}

void CHtmlView::OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint) {
    const char* link = webkit_hit_test_result_context_is_link(hit)
                           ? webkit_hit_test_result_get_link_uri(hit)
                           : nullptr;
    std::string text = link ? link : "";
    // Moving within the page reports the target again and again; the text changes only between
    // links and from a link to none.
    if (text != statusText_) {
        statusText_ = text;
        OnStatusTextChange(text);
    }
}

namespace {

void TraceLoadEventTime(GObject* source, GAsyncResult* result, gpointer data) {
    GCharPtr address(static_cast<gchar*>(data));
    // A page that is already gone has no time to tell; nothing is written then.
    GObjectPtr<JSCValue> value =
        adopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
    if (value) {
        GCharPtr time(jsc_value_to_string(value.get()));
        TraceLine(TraceKind::kLoaded, std::string(time.get()) + ' ' + address.get());
    }
}

} // namespace

void CHtmlView::OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent event) {
    const char* uri = webkit_web_view_get_uri(webView);
    if (event == WEBKIT_LOAD_STARTED) {
        TraceLine(TraceKind::kLoading, uri ? uri : "");
    } else if (event == WEBKIT_LOAD_FINISHED && TraceEnabled()) {
        webkit_web_view_evaluate_javascript(webView, kLoadEventTimeScript, -1, nullptr, nullptr,
                                            nullptr, TraceLoadEventTime, g_strdup(uri ? uri : ""));
    }
}

gboolean CHtmlView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error) {
    const std::string url = uri ? uri : "";
    TraceLine(TraceKind::kLoadFailed, url + " " + (error ? error->message : ""));
    return OnNavigateError(url, error) ? TRUE : FALSE;
}

bool CHtmlView::OnNavigateError(const std::string&, const GError*) {
    return false; // the engine shows its own error page
}

gboolean CHtmlView::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog) {
    // The pages use only alerts; the engine keeps its own confirm and prompt dialogs.
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_ALERT) {
        return FALSE;
    }
    ShowAlert(dialog);
    return TRUE;
}

void CHtmlView::ShowAlert(WebKitScriptDialog* dialog) {
    // The box is shown without a loop of its own: the engine holds the page's script and timers
    // until the dialog is closed, and the box's modality holds back the page's input meanwhile,
    // and the frame's modal state its menu and commands, as for any of the shell's modal windows.
    const char* message = webkit_script_dialog_get_message(dialog);
    GtkWidget* box = AfxCreateMessageBox(message != nullptr ? message : "");
    g_object_set_data_full(
        G_OBJECT(box), kScriptDialogKey, webkit_script_dialog_ref(dialog),
        +[](gpointer kept) { webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(kept)); });
    alertBoxes_.push_back({box, Connect<&CHtmlView::OnAlertDestroyed>(box, "destroy", this)});
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->BeginModalState();
    }
    gtk_widget_show(box);
}

void CHtmlView::OnAlertDestroyed(GtkWidget* box) {
    // However the box went (answered, or with its owner), the page's script goes on.
    if (auto* dialog =
            static_cast<WebKitScriptDialog*>(g_object_get_data(G_OBJECT(box), kScriptDialogKey))) {
        webkit_script_dialog_close(dialog);
        g_object_set_data(G_OBJECT(box), kScriptDialogKey, nullptr);
    }
    if (std::erase_if(alertBoxes_, [box](const AlertBox& alert) { return alert.box == box; }) > 0) {
        if (CFrameWnd* frame = GetParentFrame()) {
            frame->EndModalState();
        }
    }
}

} // namespace marrowbay
