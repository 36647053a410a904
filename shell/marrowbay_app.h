// SPDX-License-Identifier: MIT

#pragma once

// The application: start-up, the About, Start New Game, Open and Exit commands, and the splash
// screen's first look at every input event.

#include "framework/win_app.h"

namespace marrowbay {

class CMarrowbayApp : public CWinApp {
  public:
    CMarrowbayApp();

    bool InitInstance() override;
    CommandLineHelp GetCommandLineHelp() const override;
    bool PreTranslateMessage(GdkEvent* event) override;

    void OnAppAbout();
};

} // namespace marrowbay
