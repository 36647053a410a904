// SPDX-License-Identifier: MIT

#pragma once

// Where a modal box shows, and what frames its content. On X11, and wherever no shown window can
// hold it (the box of a start that fails before the main window shows), the box is a dialog
// window of its own over its owner. On Wayland a compositor places a client's dialogs by rules of
// its own (high, low, under the owner's title), so there a box owned by a shown window is a layer
// inside that window instead: drawn over its content, centred on it, with a border and a caption
// of its own, and holding all of the window's input while it shows. The box's content is the
// caller's, the same in both forms.

#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <string>

namespace marrowbay {

enum class ModalBoxRole { Dialog, Alert };

struct ModalBoxFrame {
    std::string title;
    // What a screen reader announces a layer as (a dialog window is the toolkit's dialog).
    ModalBoxRole role = ModalBoxRole::Dialog;
    bool caption = true;
    bool closeBox = false; // on the caption; it cancels the box
    bool inTaskbar = false;
    // Where its top-left corner goes, counted from the owner's client area; centred on the owner
    // without one.
    std::optional<GdkPoint> place;
};

struct ModalBox {
    // The dialog window, or the layer inside the owner's window: the box lasts until it is
    // destroyed (its owner's destruction included), and shows once it is shown.
    GtkWidget* top = nullptr;
    // A vertical box for the caller's content.
    GtkWidget* content = nullptr;
};

// Makes the box over owner (nullptr: no owner), not shown yet. onCancel is called on Escape, on
// its close box and when the system asks the box to close; the box stays until the caller
// destroys it. A window that can hold a layer has its content inside a GtkOverlay, its only
// child.
ModalBox CreateModalBox(GtkWindow* owner, const ModalBoxFrame& frame,
                        std::function<void()> onCancel);

// A push button at the end of the box's button row, under its content; pressed, it calls
// onPressed. A dialog window takes any other answer sent to it (a response of the toolkit's) as
// a cancel.
GtkWidget* AddModalBoxButton(const ModalBox& box, const char* mnemonicLabel,
                             std::function<void()> onPressed);

// The button that Enter presses wherever the focus is in the box.
void SetModalBoxDefault(const ModalBox& box, GtkWidget* button);

// Whether a box shows inside the window as a layer: what the window draws over all of its own
// content (the splash screen's picture) waits until it has gone.
bool ModalBoxShowsIn(GtkWindow* window);

// A close request to every box shown inside the window as a layer, as their close boxes would
// send: the session ending closes them before the window. (Boxes that are windows of their own
// are among the toolkit's top-level windows.)
void CancelModalBoxesIn(GtkWindow* window);

} // namespace marrowbay
