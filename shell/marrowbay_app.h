#pragma once

// The application: start-up, the About, Start New Game, Open and Exit commands, and the splash
// screen's first look at every input event.

#include "framework/win_app.h"
#include "host/prepared_web_view.h"

#include <optional>

namespace marrowbay {

class CMarrowbayApp : public CWinApp {
  public:
    CMarrowbayApp();

    bool InitInstance() override;
    CommandLineHelp GetCommandLineHelp() const override;
    bool PreTranslateMessage(GdkEvent* event) override;

    void OnAppAbout();

  private:
    // From the start of InitInstance until the first document's view takes it.
    std::optional<PreparedGameWebView> preparedView_;
};

} // namespace marrowbay
