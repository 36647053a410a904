// SPDX-License-Identifier: MIT

#include "host/marrowbay_view.h"

#include "framework/build_config.h"
#include "host/game_web_view.h"
#include "host/position_keys.h"
#include "host/resource_address.h"

namespace marrowbay {

void CMarrowbayView::OnInitialUpdate() {
    CHtmlView::OnInitialUpdate();
    if (screen_) {
        screen_->Follow(gtk_widget_get_toplevel(GTK_WIDGET(GetWebView())));
    }
    // Without the program's own path there is nothing to open; the view stays empty.
    if (const auto& path = OwnProgramFilePath()) {
        Navigate(FormResourceAddress(*path, kFirstPageId));
    }
}

GObjectPtr<WebKitWebView> CMarrowbayView::CreateWebView() {
    auto view = adoptSink(CreateGameWebView());
    screen_ = std::make_unique<PageScreen>(view.get());
    // Before the engine's own handler, which reads the key value the page then sees.
    g_signal_connect(view.get(), "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(view.get(), "key-release-event", G_CALLBACK(OnKey), nullptr);
    return view;
}

gboolean CMarrowbayView::OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
    constexpr guint kHeld = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK |
                            GDK_MOD4_MASK | GDK_META_MASK | GDK_HYPER_MASK;
    if (const auto letter = GameLetterOfPosition(event->keyval, event->hardware_keycode,
                                                 (event->state & kHeld) == 0)) {
        event->keyval = *letter;
    }
    return FALSE;
}

bool CMarrowbayView::OnNavigateError(const std::string& url, const GError* error) {
    return ShowLoadErrorPage(GetWebView(), url, error);
}

} // namespace marrowbay
