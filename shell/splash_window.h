#pragma once

// The splash screen. For now it is never shown: the operations exist so that start-up, the main
// frame and the message loop already call them where they belong.

#include "framework/wnd.h"

namespace marrowbay {

class CSplashWindow : public CWnd {
  public:
    // Whether a splash screen may be shown at all; set once at start-up.
    static void EnableSplashWindow(bool enable = true);
    // Shows the splash screen above its owner, unless disabled or already shown.
    static void ShowSplashWindow(CWnd* owner);
    // Every event from the queue, first of all; true when the splash screen used it up.
    static bool FilterAppMessage(GdkEvent* event);
};

} // namespace marrowbay
