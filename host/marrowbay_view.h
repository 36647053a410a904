#pragma once

// The game's view: an HTML view on the game web view, which opens the Level I page (resource
// number 130 of this program's file) each time the document starts afresh, and shows a short text
// of its own for a page that cannot be loaded.

#include "framework/html_view.h"

namespace marrowbay {

class CMarrowbayView : public CHtmlView {
  public:
    void OnInitialUpdate() override;

  protected:
    GObjectPtr<WebKitWebView> CreateWebView() override;
    bool OnNavigateError(const std::string& url, const GError* error) override;
};

} // namespace marrowbay
