// SPDX-License-Identifier: MIT

#pragma once

// The game's view: an HTML view on the game web view, which opens the Level I page (kFirstPageId
// of this program's file) each time the document starts afresh, and shows a short text of its
// own for a page that cannot be loaded. Its pages see the monitor the window is on as their
// screen (page_screen.h), and the keys at the places of the game's letters as those letters
// (position_keys.h).

#include "framework/html_view.h"
#include "host/page_screen.h"

#include <memory>

namespace marrowbay {

class CMarrowbayView : public CHtmlView {
  public:
    void OnInitialUpdate() override;

  protected:
    GObjectPtr<WebKitWebView> CreateWebView() override;
    bool OnNavigateError(const std::string& url, const GError* error) override;

  private:
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer);

    std::unique_ptr<PageScreen> screen_;
};

} // namespace marrowbay
