#pragma once

// The HTML view: a view whose single child is a WebKitWebView covering it whole. It forwards the
// engine's status text (the address of the hovered link) to the frame's message pane and listens
// to nothing else: a page's title, its requests to move, resize or close the window, and its
// requests for new windows stay with the engine.

#include "framework/gobject_ptr.h"
#include "framework/view.h"

#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay {

class CHtmlView : public CView {
  public:
    ~CHtmlView() override;

    void Navigate(const std::string& url);
    WebKitWebView* GetWebView() const { return webView_.get(); }

  protected:
    int OnCreate(CCreateContext* context) override;
    GtkWidget* GetFocusWidget() const override;

    // The engine to host; nullptr makes the view's creation fail.
    virtual GObjectPtr<WebKitWebView> CreateWebView();
    virtual void OnStatusTextChange(const std::string& text);

  private:
    static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                     gpointer self);
    // Only for the trace of loads (framework/trace.h).
    static void OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error,
                                 gpointer self);

    GObjectPtr<WebKitWebView> webView_;
    std::string statusText_;
};

} // namespace marrowbay
