// SPDX-License-Identifier: MIT

#pragma once

// The HTML view: a view whose single child is a WebKitWebView covering it whole. It forwards the
// engine's status text (the address of the hovered link) to the frame's message pane, shows the
// page's alerts as the shell's own message boxes, modal over the main window, the engine holding
// the page's script until the player answers, and traces loads (framework/trace.h). On X11 it
// takes the page off the screen while other windows cover the whole main window. The view alone
// answers these signals of the engine's and writes their trace lines; a derived view says what it
// shows for a failed load through OnNavigateError. The web view that CreateWebView makes may
// answer other signals of its own (the game's decides which addresses may be opened). The view
// leaves to the engine a page's title, its requests to move, resize or close the window, its
// requests for new windows, and its confirm and prompt dialogs.

#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/view.h"

#include <string>
#include <vector>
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
    // A load of the view failed; its trace line is already written. True when the view shows
    // something of its own in the failed page's place; false (the default) leaves the engine's
    // error page.
    virtual bool OnNavigateError(const std::string& url, const GError* error);

  private:
    // An open alert box, owned by GTK as a top level.
    struct AlertBox {
        GtkWidget* box;
        SignalConnection destroyed;
    };

    void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint);
    // Only for the trace of loads (framework/trace.h).
    void OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent event);
    gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, char* uri, GError* error);
    gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog);
    void OnAlertDestroyed(GtkWidget* box);
    gboolean OnVisibilityNotify(GtkWidget*, GdkEventVisibility* event);
    void ShowAlert(WebKitScriptDialog* dialog);
    void ShowPage(bool onScreen);

    GObjectPtr<WebKitWebView> webView_;
    std::vector<SignalConnection> signals_; // the engine's and the frame window's
    std::string statusText_;
    std::vector<AlertBox> alertBoxes_;
    bool pageHadFocus_ = false; // the page had the keyboard when it went off the screen
};

} // namespace marrowbay
