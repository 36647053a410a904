#pragma once

// The game's view: an HTML view on the game web view, which opens the Level I page (resource
// number 130 of this program's file) each time the document starts afresh.

#include "framework/html_view.h"

namespace marrowbay {

class CMarrowbayView : public CHtmlView {
  public:
    void OnInitialUpdate() override;

  protected:
    GObjectPtr<WebKitWebView> CreateWebView() override;
};

} // namespace marrowbay
