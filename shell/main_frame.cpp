// SPDX-License-Identifier: MIT

#include "shell/main_frame.h"

#include "framework/command_ids.h"
#include "framework/trace.h"
#include "shell/splash_window.h"

#include <array>

namespace marrowbay {

namespace {

constexpr std::array<unsigned, 4> kIndicators{
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) {
        return false;
    }
    // No window menu, no minimize or maximize box, and the document's name never in the caption.
    cs.style = WS_MAXIMIZE | WS_CAPTION | WS_THICKFRAME;
    return true;
}

int CMainFrame::OnCreate(CCreateContext* context) {
    if (CFrameWnd::OnCreate(context) == -1) {
        return -1;
    }
    if (!statusBar_.Create(this, AFX_IDW_STATUS_BAR) || !statusBar_.SetIndicators(kIndicators)) {
        DebugLine("Failed to create status bar");
        return -1;
    }
    CSplashWindow::ShowSplashWindow(this);
    return 0;
}

} // namespace marrowbay
