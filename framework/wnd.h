// SPDX-License-Identifier: MIT

#pragma once

// Windows: a command target that owns a GTK widget. The style words keep the classic names so
// that a frame or view states its look the way the program's other parts describe it.

#include "framework/cmd_target.h"
#include "framework/gobject_ptr.h"

#include <cstdint>
#include <gtk/gtk.h>
#include <string>

namespace marrowbay {

enum WindowStyle : std::uint32_t {
    WS_MAXIMIZE = 1u << 0,
    WS_CAPTION = 1u << 1,
    WS_THICKFRAME = 1u << 2, // sizing border
    WS_SYSMENU = 1u << 3,    // window menu, caption icon and close box
    WS_MINIMIZEBOX = 1u << 4,
    WS_MAXIMIZEBOX = 1u << 5,
    WS_VISIBLE = 1u << 6,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

enum WindowExStyle : std::uint32_t {
    WS_EX_CLIENTEDGE = 1u << 0, // a sunken edge around the client area
};

struct CREATESTRUCT {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string title;
};

enum class ShowCommand { Hide, Show, Maximized };

class CWnd : public CCmdTarget {
  public:
    // Derived windows hold their handlers in connections of their own (framework/glib_callbacks.h),
    // so none outlives its object.
    ~CWnd() override = default;

    GtkWidget* GetSafeHwnd() const { return widget_.get(); }
    unsigned GetDlgCtrlID() const { return id_; }

    void ShowWindow(ShowCommand command);
    bool IsWindowVisible() const;
    // Asks for the whole window to be drawn again at the next frame.
    void UpdateWindow();
    // Destroys the GTK widget; the C++ object stays until its owner lets it go.
    virtual void DestroyWindow();

    // Offered every input event before GTK dispatches it; true consumes it.
    virtual bool PreTranslateMessage(GdkEvent* event);

  protected:
    CWnd() = default;
    // Makes the widget this window's own (sinking a floating reference).
    void Attach(GtkWidget* widget, unsigned id = 0);

  private:
    GObjectPtr<GtkWidget> widget_;
    unsigned id_ = 0;
};

} // namespace marrowbay
