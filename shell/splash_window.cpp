#include "shell/splash_window.h"

namespace marrowbay {

namespace {
bool enabled = false;
} // namespace

void CSplashWindow::EnableSplashWindow(bool enable) {
    enabled = enable;
}

void CSplashWindow::ShowSplashWindow(CWnd*) {}

bool CSplashWindow::FilterAppMessage(GdkEvent*) {
    return false;
}

} // namespace marrowbay
