// SPDX-License-Identifier: MIT

#pragma once

// A modal box drawn inside its owner's window, over the window's content, where the window system
// would place a box window by rules of its own (framework/modal_box_host.h says when). It holds
// all of the window's input while it shows, and lasts until its widget is destroyed.

#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/modal_box_host.h"

#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <vector>

namespace marrowbay {

class ModalBoxLayer {
  public:
    // A layer in overlay, the owner's only child, not shown yet.
    static ModalBoxLayer& Create(GtkWindow* owner, GtkWidget* overlay, const ModalBoxFrame& frame,
                                 std::function<void()> onCancel);
    // The layer whose widget top is, if it is one.
    static ModalBoxLayer* Of(GtkWidget* top);
    static bool ShowsIn(GtkWindow* window);
    // A close request to each layer shown in window, the newest first.
    static void CancelAllIn(GtkWindow* window);

    ModalBoxLayer(GtkWindow* owner, GtkWidget* overlay, const ModalBoxFrame& frame,
                  std::function<void()> onCancel);
    ModalBoxLayer(const ModalBoxLayer&) = delete;
    ModalBoxLayer& operator=(const ModalBoxLayer&) = delete;

    GtkWidget* Top() const { return top_; }
    GtkWidget* Content() const { return content_; }
    GtkWindow* Owner() const { return owner_; }
    GtkWidget* AddButton(const char* mnemonicLabel);
    void SetDefault(GtkWidget* button) { default_ = button; }
    void Cancel() {
        if (onCancel_) {
            onCancel_();
        }
    }

  private:
    void OnShow(GtkWidget*);
    void OnHide(GtkWidget*);
    void OnDestroy(GtkWidget*);
    gboolean OnPlace(GtkOverlay*, GtkWidget* child, GdkRectangle* place);
    gboolean OnKeyPress(GtkWidget*, GdkEventKey* key);
    gboolean OnOtherInput(GtkWidget*, GdkEvent*);
    void OnCloseBox(GtkButton*);
    void MoveFocus(bool backward);
    GtkWidget* FocusInside() const;
    void ReleaseInput();

    GtkWindow* owner_;
    GtkWidget* overlay_;
    GtkWidget* top_ = nullptr;     // owned by the overlay
    GtkWidget* content_ = nullptr; // owned by top_
    GtkWidget* buttons_ = nullptr; // the button row, made with its first button
    GtkWidget* default_ = nullptr;
    std::optional<GdkPoint> place_;
    std::function<void()> onCancel_;
    GObjectPtr<GtkCssProvider> css_;
    // What had the focus before the box: it has it again once the box goes.
    GObjectPtr<GtkWidget> focusBefore_;
    bool holdsInput_ = false;
    std::vector<SignalConnection> signals_;
};

} // namespace marrowbay
