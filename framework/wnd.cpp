// SPDX-License-Identifier: MIT

#include "framework/wnd.h"

#include "framework/window_system.h"

namespace marrowbay {

void CWnd::Attach(GtkWidget* widget, unsigned id) {
    widget_ = adoptSink(widget);
    id_ = id;
}

void CWnd::ShowWindow(ShowCommand command) {
    GtkWidget* widget = widget_.get();
    if (widget == nullptr) {
        return;
    }
    switch (command) {
    case ShowCommand::Hide:
        gtk_widget_hide(widget);
        break;
    case ShowCommand::Show:
        gtk_widget_show(widget);
        break;
    case ShowCommand::Maximized:
        // Maximizing comes before showing, so that a map-event handler it may connect is in place
        // when the window is mapped.
        if (GTK_IS_WINDOW(widget)) {
            MaximizeWindow(GTK_WINDOW(widget));
        }
        gtk_widget_show(widget);
        break;
    }
}

// Reads the widget's own visible flag; a hidden parent does not make it false.
bool CWnd::IsWindowVisible() const {
    return widget_ && gtk_widget_get_visible(widget_.get());
}

void CWnd::UpdateWindow() {
    if (widget_) {
        gtk_widget_queue_draw(widget_.get());
    }
}

void CWnd::DestroyWindow() {
    if (widget_) {
        gtk_widget_destroy(widget_.get());
    }
}

bool CWnd::PreTranslateMessage(GdkEvent*) {
    return false;
}

} // namespace marrowbay
