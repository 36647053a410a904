// SPDX-License-Identifier: MIT

#pragma once

// The main window: maximized, caption "Marrowbay" whatever the document or page, no window menu
// and no caption buttons, the menu bar and accelerators of IDR_MAINFRAME, and a status bar with
// the message pane and the CAP, NUM and SCRL indicators.

#include "framework/frame_wnd.h"
#include "framework/status_bar.h"

namespace marrowbay {

class CMainFrame : public CFrameWnd {
  public:
    CStatusBar& StatusBar() { return statusBar_; }

  protected:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CCreateContext* context) override;

  private:
    CStatusBar statusBar_;
};

} // namespace marrowbay
