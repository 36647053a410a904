// SPDX-License-Identifier: MIT

#pragma once

// What the page reads as its screen (screen.width, height, availWidth, availHeight): the size and
// work area of the monitor the main window is on. The engine reports its display's first monitor
// whichever the window is on, and the page bounds the board by the screen. A script at document
// start gives every page the monitor's figures, and when the window moves to another monitor, or
// the monitors change, the page shown is given the new ones at once.

#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"

#include <gtk/gtk.h>
#include <vector>
#include <webkit2/webkit2.h>

namespace marrowbay {

class PageScreen {
  public:
    // For the view's pages; until Follow, the figures are the primary monitor's.
    explicit PageScreen(WebKitWebView* view);
    PageScreen(const PageScreen&) = delete;
    PageScreen& operator=(const PageScreen&) = delete;

    // From now on the monitor of this top-level window (the view's own) counts.
    void Follow(GtkWidget* window);

  private:
    struct Figures {
        int width = 0;
        int height = 0;
        int availWidth = 0;
        int availHeight = 0;
        friend bool operator==(const Figures&, const Figures&) = default;
    };

    void Update();
    gboolean OnConfigure(GtkWidget*, GdkEvent*);
    void OnMonitorsChanged(GdkScreen*);
    void OnRealize(GtkWidget* window);
    void OnAfterPaint(GdkFrameClock*);

    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GtkWidget> window_;
    GObjectPtr<GdkScreen> screen_;
    GObjectPtr<GdkFrameClock> clock_;
    OwnedPtr<WebKitUserScript, webkit_user_script_unref> script_;
    Figures shown_;
    // Of the window, its screen and its frame clock; last, so that they go first.
    std::vector<SignalConnection> signals_;
};

} // namespace marrowbay
