// SPDX-License-Identifier: MIT

#pragma once

// The status bar: a row of panes along the bottom of a frame. Pane 0 is the message pane, which
// takes the width left over; every other pane is an indicator as wide as its text, showing it
// only while its command state is enabled (Caps Lock on, for instance).

#include "framework/wnd.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowbay {

class CFrameWnd;

class CStatusBar : public CWnd {
  public:
    CStatusBar() = default;
    ~CStatusBar() override;

    // A visible child along the bottom edge of the frame, with a border on its top side.
    bool Create(CFrameWnd* parent, unsigned id);
    // One pane per id (ID_SEPARATOR for the message pane); false when an indicator's text is not
    // in the string table.
    bool SetIndicators(std::span<const unsigned> ids);

    int GetCount() const { return static_cast<int>(panes_.size()); }
    unsigned GetItemID(int index) const;
    void SetPaneText(int index, std::string_view text);
    std::string GetPaneText(int index) const;

    // Shows each indicator's text or nothing, as its command state in the frame says.
    void UpdateIndicators();

  private:
    struct Pane {
        unsigned id;
        std::string text; // an indicator's own text
        GtkWidget* label; // owned by the bar's widget
    };
    GtkWidget* panesBox_ = nullptr;
    CFrameWnd* frame_ = nullptr;
    std::vector<Pane> panes_;
};

} // namespace marrowbay
