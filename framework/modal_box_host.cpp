// SPDX-License-Identifier: MIT

#include "framework/modal_box_host.h"

#include "framework/modal_box_layer.h"
#include "framework/window_system.h"

namespace marrowbay {

namespace {

using Action = std::function<void()>;

constexpr char kCancelKey[] = "marrowbay-modal-box-cancel";

// The window that can hold a box as a layer: a shown Wayland window whose content lies in an
// overlay.
GtkWidget* LayerHolder(GtkWindow* owner) {
    if (owner == nullptr || !gtk_widget_get_visible(GTK_WIDGET(owner)) ||
        IsX11Display(gtk_widget_get_display(GTK_WIDGET(owner)))) {
        return nullptr;
    }
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(owner));
    return child != nullptr && GTK_IS_OVERLAY(child) ? child : nullptr;
}

gboolean OnDialogDelete(GtkWidget* dialog, GdkEvent*, gpointer) {
    // The close box and Escape (which GtkDialog turns into a close request) mean Cancel.
    if (auto* cancel = static_cast<Action*>(g_object_get_data(G_OBJECT(dialog), kCancelKey))) {
        (*cancel)();
    }
    return TRUE;
}

void OnLayerButton(GtkButton*, gpointer action) {
    (*static_cast<Action*>(action))();
}

void OnDialogResponse(GtkDialog* dialog, gint response, gpointer action) {
    if (response == GTK_RESPONSE_OK) {
        (*static_cast<Action*>(action))();
    } else if (auto* cancel =
                   static_cast<Action*>(g_object_get_data(G_OBJECT(dialog), kCancelKey))) {
        (*cancel)();
    }
}

struct DialogHints {
    bool caption;
    bool closeBox;
};

void OnDialogRealize(GtkWidget* dialog, gpointer data) {
    // A modal dialog frame: a caption with the close box, and no sizing, minimizing or
    // maximizing.
    const auto* hints = static_cast<const DialogHints*>(data);
    SetWindowManagerHints(gtk_widget_get_window(dialog),
                          {.caption = hints->caption, .closeBox = hints->closeBox});
}

ModalBox CreateDialogWindow(GtkWindow* owner, const ModalBoxFrame& frame,
                            std::function<void()> onCancel) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), frame.title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(dialog), !frame.inTaskbar);
    // Without a close box the window system should offer no way to close it either.
    gtk_window_set_deletable(GTK_WINDOW(dialog), frame.closeBox);
    if (owner != nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
        gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    }
    g_object_set_data_full(
        G_OBJECT(dialog), kCancelKey, new Action(std::move(onCancel)),
        +[](gpointer kept) { delete static_cast<Action*>(kept); });
    g_signal_connect(dialog, "delete-event", G_CALLBACK(OnDialogDelete), nullptr);
    g_signal_connect_data(
        dialog, "realize", G_CALLBACK(OnDialogRealize),
        new DialogHints{frame.caption, frame.closeBox},
        +[](gpointer kept, GClosure*) { delete static_cast<DialogHints*>(kept); }, G_CONNECT_AFTER);

    if (frame.place) {
        // The template's place counts from the owner's client area.
        int originX = 0;
        int originY = 0;
        GdkWindow* ownerWindow =
            owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
        if (ownerWindow != nullptr) {
            gdk_window_get_origin(ownerWindow, &originX, &originY);
        }
        gtk_window_move(GTK_WINDOW(dialog), originX + frame.place->x, originY + frame.place->y);
    } else {
        CentreOnOwner(GTK_WINDOW(dialog), owner);
    }
    FocusWhenMapped(GTK_WINDOW(dialog));
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    return {dialog, content};
}

} // namespace

ModalBox CreateModalBox(GtkWindow* owner, const ModalBoxFrame& frame,
                        std::function<void()> onCancel) {
    GtkWidget* holder = LayerHolder(owner);
    if (holder == nullptr) {
        return CreateDialogWindow(owner, frame, std::move(onCancel));
    }
    const ModalBoxLayer& layer = ModalBoxLayer::Create(owner, holder, frame, std::move(onCancel));
    return {layer.Top(), layer.Content()};
}

GtkWidget* AddModalBoxButton(const ModalBox& box, const char* mnemonicLabel,
                             std::function<void()> onPressed) {
    auto* action = new Action(std::move(onPressed));
    const GClosureNotify free =
        +[](gpointer kept, GClosure*) { delete static_cast<Action*>(kept); };
    if (ModalBoxLayer* layer = ModalBoxLayer::Of(box.top)) {
        GtkWidget* button = layer->AddButton(mnemonicLabel);
        g_signal_connect_data(button, "clicked", G_CALLBACK(OnLayerButton), action, free,
                              G_CONNECT_DEFAULT);
        return button;
    }
    GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(box.top), mnemonicLabel, GTK_RESPONSE_OK);
    g_signal_connect_data(box.top, "response", G_CALLBACK(OnDialogResponse), action, free,
                          G_CONNECT_DEFAULT);
    return button;
}

void SetModalBoxDefault(const ModalBox& box, GtkWidget* button) {
    if (ModalBoxLayer* layer = ModalBoxLayer::Of(box.top)) {
        layer->SetDefault(button);
        return;
    }
    gtk_widget_set_can_default(button, TRUE);
    gtk_window_set_default(GTK_WINDOW(box.top), button);
}

bool ModalBoxShowsIn(GtkWindow* window) {
    return ModalBoxLayer::ShowsIn(window);
}

void CancelModalBoxesIn(GtkWindow* window) {
    ModalBoxLayer::CancelAllIn(window);
}

} // namespace marrowbay
