// SPDX-License-Identifier: MIT

#include "framework/modal_box_layer.h"

#include "framework/caption_bar.h"

#include <algorithm>
#include <memory>

namespace marrowbay {

namespace {

constexpr char kLayerClass[] = "marrowbay-modal-box";
// A box on the window's own face needs an edge of its own to read as a box over it.
constexpr char kLayerCss[] = ".marrowbay-modal-box { border: 1px solid alpha(black, 0.45); }";

// Where a box of the window's goes along one axis: centred on the shown span, kept inside the
// span that can hold it.
int CentredStart(int size, int shownStart, int shownSize, int holderStart, int holderSize) {
    const int start = shownStart + shownSize / 2 - size / 2 - holderStart;
    return std::clamp(start, 0, std::max(0, holderSize - size));
}

// The focusable controls below widget, in the order Tab visits them.
void CollectFocusable(GtkWidget* widget, std::vector<GtkWidget*>& found) {
    if (!gtk_widget_get_visible(widget) || !gtk_widget_is_sensitive(widget)) {
        return;
    }
    if (gtk_widget_get_can_focus(widget)) {
        found.push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr; item = item->next) {
            CollectFocusable(GTK_WIDGET(item->data), found);
        }
        g_list_free(children);
    }
}

void CollectButtons(GtkWidget* widget, std::vector<GtkWidget*>& found) {
    if (GTK_IS_BUTTON(widget)) {
        found.push_back(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr; item = item->next) {
            CollectButtons(GTK_WIDGET(item->data), found);
        }
        g_list_free(children);
    }
}

bool Usable(GtkWidget* widget) {
    return gtk_widget_get_visible(widget) && gtk_widget_is_sensitive(widget);
}

// The boxes shown as layers, the last opened last. Each goes when its widget is destroyed.
std::vector<std::unique_ptr<ModalBoxLayer>>& Layers() {
    static std::vector<std::unique_ptr<ModalBoxLayer>> layers;
    return layers;
}

} // namespace

ModalBoxLayer* ModalBoxLayer::Of(GtkWidget* top) {
    for (const auto& layer : Layers()) {
        if (layer->Top() == top) {
            return layer.get();
        }
    }
    return nullptr;
}

ModalBoxLayer::ModalBoxLayer(GtkWindow* owner, GtkWidget* overlay, const ModalBoxFrame& frame,
                             std::function<void()> onCancel)
    : owner_(owner), overlay_(overlay), place_(frame.place), onCancel_(std::move(onCancel)) {
    if (GtkWidget* focus = gtk_window_get_focus(owner)) {
        focusBefore_ = retain(focus);
    }
    top_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkStyleContext* style = gtk_widget_get_style_context(top_);
    gtk_style_context_add_class(style, "background");
    gtk_style_context_add_class(style, kLayerClass);
    css_ = adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css_.get(), kLayerCss, -1, nullptr);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(css_.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_set_halign(top_, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(top_, GTK_ALIGN_CENTER);
    if (frame.caption) {
        GtkWidget* caption = NewCaptionBar(frame.title);
        if (frame.closeBox) {
            GtkWidget* close =
                gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
            gtk_widget_set_can_focus(close, FALSE);
            gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
            gtk_style_context_add_class(gtk_widget_get_style_context(close), "titlebutton");
            gtk_style_context_add_class(gtk_widget_get_style_context(close), "close");
            atk_object_set_name(gtk_widget_get_accessible(close), "Close");
            gtk_widget_set_valign(close, GTK_ALIGN_CENTER);
            gtk_header_bar_pack_end(GTK_HEADER_BAR(caption), close);
            gtk_widget_show(close);
            signals_.push_back(Connect<&ModalBoxLayer::OnCloseBox>(close, "clicked", this));
        }
        gtk_box_pack_start(GTK_BOX(top_), caption, FALSE, FALSE, 0);
    }
    content_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(top_), content_, TRUE, TRUE, 0);
    gtk_widget_show(content_);

    AtkObject* accessible = gtk_widget_get_accessible(top_);
    atk_object_set_role(accessible,
                        frame.role == ModalBoxRole::Alert ? ATK_ROLE_ALERT : ATK_ROLE_DIALOG);
    atk_object_set_name(accessible, frame.title.c_str());

    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), top_);
    signals_.push_back(Connect<&ModalBoxLayer::OnPlace>(overlay_, "get-child-position", this));
    signals_.push_back(Connect<&ModalBoxLayer::OnShow>(top_, "show", this));
    signals_.push_back(Connect<&ModalBoxLayer::OnHide>(top_, "hide", this));
    signals_.push_back(Connect<&ModalBoxLayer::OnDestroy>(top_, "destroy", this));
    signals_.push_back(Connect<&ModalBoxLayer::OnKeyPress>(top_, "key-press-event", this));
    // Whatever else of the window's input the grab brings here ends here.
    for (const char* other : {"key-release-event", "button-press-event", "button-release-event",
                              "scroll-event", "motion-notify-event"}) {
        signals_.push_back(Connect<&ModalBoxLayer::OnOtherInput>(top_, other, this));
    }
}

GtkWidget* ModalBoxLayer::AddButton(const char* mnemonicLabel) {
    if (buttons_ == nullptr) {
        buttons_ = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
        gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons_), GTK_BUTTONBOX_END);
        gtk_box_set_spacing(GTK_BOX(buttons_), 6);
        gtk_container_set_border_width(GTK_CONTAINER(buttons_), 6);
        gtk_box_pack_end(GTK_BOX(top_), buttons_, FALSE, FALSE, 0);
        gtk_widget_show(buttons_);
    }
    GtkWidget* button = gtk_button_new_with_mnemonic(mnemonicLabel);
    gtk_box_pack_end(GTK_BOX(buttons_), button, FALSE, FALSE, 0);
    gtk_widget_show(button);
    return button;
}

void ModalBoxLayer::OnShow(GtkWidget*) {
    if (holdsInput_) {
        return;
    }
    holdsInput_ = true;
    // The window's pointer and keys come to the box first, and end here: nothing else of the
    // window takes them while it shows.
    gtk_grab_add(top_);
    if (FocusInside() == nullptr) {
        MoveFocus(false);
    }
    // What the window draws over its content gives way to the box.
    gtk_widget_queue_draw(GTK_WIDGET(owner_));
}

void ModalBoxLayer::OnHide(GtkWidget*) {
    ReleaseInput();
}

void ModalBoxLayer::ReleaseInput() {
    if (!holdsInput_) {
        return;
    }
    holdsInput_ = false;
    gtk_grab_remove(top_);
    GtkWidget* before = focusBefore_.get();
    if (before != nullptr && !gtk_widget_in_destruction(before) &&
        gtk_widget_get_toplevel(before) == GTK_WIDGET(owner_) &&
        !gtk_widget_in_destruction(GTK_WIDGET(owner_))) {
        gtk_widget_grab_focus(before);
    }
    if (!gtk_widget_in_destruction(GTK_WIDGET(owner_))) {
        gtk_widget_queue_draw(GTK_WIDGET(owner_));
    }
}

void ModalBoxLayer::OnDestroy(GtkWidget*) {
    ReleaseInput();
    // The box is gone: so is its frame.
    auto& layers = Layers();
    const auto found = std::find_if(layers.begin(), layers.end(),
                                    [this](const auto& layer) { return layer.get() == this; });
    if (found != layers.end()) {
        std::unique_ptr<ModalBoxLayer> self = std::move(*found);
        layers.erase(found);
        // Deleted here, once nothing of it is used any more.
    }
}

gboolean ModalBoxLayer::OnPlace(GtkOverlay*, GtkWidget* child, GdkRectangle* place) {
    if (child != top_) {
        return FALSE;
    }
    GtkRequisition natural{0, 0};
    gtk_widget_get_preferred_size(top_, nullptr, &natural);
    GtkAllocation holder;
    gtk_widget_get_allocation(overlay_, &holder);
    place->width = std::min(natural.width, holder.width);
    place->height = std::min(natural.height, holder.height);
    if (place_) {
        place->x = std::clamp(place_->x, 0, std::max(0, holder.width - place->width));
        place->y = std::clamp(place_->y, 0, std::max(0, holder.height - place->height));
        return TRUE;
    }
    const GdkRectangle shown = ShownWindowArea(owner_);
    place->x = CentredStart(place->width, shown.x, shown.width, holder.x, holder.width);
    place->y = CentredStart(place->height, shown.y, shown.height, holder.y, holder.height);
    return TRUE;
}

GtkWidget* ModalBoxLayer::FocusInside() const {
    GtkWidget* focus = gtk_window_get_focus(owner_);
    return focus != nullptr && gtk_widget_is_ancestor(focus, top_) ? focus : nullptr;
}

void ModalBoxLayer::MoveFocus(bool backward) {
    std::vector<GtkWidget*> controls;
    CollectFocusable(content_, controls);
    if (buttons_ != nullptr) {
        CollectFocusable(buttons_, controls);
    }
    if (controls.empty()) {
        return;
    }
    const auto at = std::find(controls.begin(), controls.end(), FocusInside());
    std::size_t next = 0;
    if (at != controls.end()) {
        const std::size_t index = static_cast<std::size_t>(at - controls.begin());
        next = backward ? (index + controls.size() - 1) % controls.size()
                        : (index + 1) % controls.size();
    } else if (backward) {
        next = controls.size() - 1;
    }
    gtk_widget_grab_focus(controls[next]);
}

gboolean ModalBoxLayer::OnKeyPress(GtkWidget*, GdkEventKey* key) {
    const bool alt = (key->state & GDK_MOD1_MASK) != 0;
    const bool control = (key->state & GDK_CONTROL_MASK) != 0;
    GtkWidget* focus = FocusInside();
    switch (key->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
        MoveFocus(key->keyval == GDK_KEY_ISO_Left_Tab || (key->state & GDK_SHIFT_MASK) != 0);
        return TRUE;
    case GDK_KEY_Escape:
        Cancel();
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        if (focus != nullptr && GTK_IS_BUTTON(focus)) {
            gtk_widget_activate(focus);
        } else if (default_ != nullptr && Usable(default_)) {
            gtk_widget_activate(default_);
        }
        return TRUE;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        if (focus != nullptr && GTK_IS_BUTTON(focus)) {
            gtk_widget_activate(focus);
        }
        return TRUE;
    default:
        break;
    }
    if (control || !alt) {
        return TRUE;
    }
    // A button's underlined letter with Alt, as in a dialog window.
    const guint letter = gdk_keyval_to_lower(key->keyval);
    std::vector<GtkWidget*> buttons;
    CollectButtons(top_, buttons);
    for (GtkWidget* button : buttons) {
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
        if (label != nullptr && GTK_IS_LABEL(label) && Usable(button) &&
            gtk_label_get_mnemonic_keyval(GTK_LABEL(label)) == letter) {
            gtk_widget_grab_focus(button);
            gtk_widget_activate(button);
            return TRUE;
        }
    }
    return TRUE;
}

gboolean ModalBoxLayer::OnOtherInput(GtkWidget*, GdkEvent*) {
    return TRUE;
}

void ModalBoxLayer::OnCloseBox(GtkButton*) {
    Cancel();
}

ModalBoxLayer& ModalBoxLayer::Create(GtkWindow* owner, GtkWidget* overlay,
                                     const ModalBoxFrame& frame, std::function<void()> onCancel) {
    Layers().push_back(std::make_unique<ModalBoxLayer>(owner, overlay, frame, std::move(onCancel)));
    return *Layers().back();
}

bool ModalBoxLayer::ShowsIn(GtkWindow* window) {
    return std::any_of(Layers().begin(), Layers().end(), [window](const auto& layer) {
        return layer->Owner() == window && gtk_widget_get_visible(layer->Top());
    });
}

void ModalBoxLayer::CancelAllIn(GtkWindow* window) {
    // Newest first: a box opened from another one ends before it. Each may destroy itself.
    std::vector<GtkWidget*> tops;
    for (const auto& layer : Layers()) {
        if (layer->Owner() == window && gtk_widget_get_visible(layer->Top())) {
            tops.push_back(layer->Top());
        }
    }
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        if (ModalBoxLayer* layer = Of(*top)) {
            layer->Cancel();
        }
    }
}

} // namespace marrowbay
