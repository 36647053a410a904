#include "framework/html_view.h"

#include "framework/frame_wnd.h"
#include "framework/trace.h"

namespace marrowbay {

CHtmlView::~CHtmlView() {
    if (webView_) {
        g_signal_handlers_disconnect_matched(webView_.get(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                             nullptr, this);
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
    g_signal_connect(webView_.get(), "mouse-target-changed", G_CALLBACK(OnMouseTargetChanged),
                     this);
    g_signal_connect(webView_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
    return 0;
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
    TraceLine("navigate", url);
    webkit_web_view_load_uri(webView_.get(), url.c_str());
}

void CHtmlView::OnStatusTextChange(const std::string& text) {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetMessageText(text);
    }
}

void CHtmlView::OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                     gpointer self) {
    auto* view = static_cast<CHtmlView*>(self);
    const char* link = webkit_hit_test_result_context_is_link(hit)
                           ? webkit_hit_test_result_get_link_uri(hit)
                           : nullptr;
    std::string text = link ? link : "";
    // Moving within the page reports the target again and again; the text changes only between
    // links and from a link to none.
    if (text != view->statusText_) {
        view->statusText_ = text;
        view->OnStatusTextChange(text);
    }
}

void CHtmlView::OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_STARTED) {
        const char* uri = webkit_web_view_get_uri(webView);
        TraceLine("loading", uri ? uri : "");
    }
}

} // namespace marrowbay
