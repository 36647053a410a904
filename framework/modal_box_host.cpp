// SPDX-License-Identifier: MIT

#include "framework/modal_box_host.h"

#include "framework/caption_bar.h"
#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/window_system.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace marrowbay {

namespace {

using Action = std::function<void()>;

constexpr char kCancelKey[] = "marrowbay-modal-box-cancel";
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

// A box drawn inside its owner's window, over the window's content.
class Layer {
  public:
    Layer(GtkWindow* owner, GtkWidget* overlay, const ModalBoxFrame& frame,
          std::function<void()> onCancel);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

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

// The boxes shown as layers, the last opened last. Each goes when its widget is destroyed.
std::vector<std::unique_ptr<Layer>>& Layers() {
    static std::vector<std::unique_ptr<Layer>> layers;
    return layers;
}

Layer* LayerOf(GtkWidget* top) {
    for (const auto& layer : Layers()) {
        if (layer->Top() == top) {
            return layer.get();
        }
    }
    return nullptr;
}

Layer::Layer(GtkWindow* owner, GtkWidget* overlay, const ModalBoxFrame& frame,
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
            signals_.push_back(Connect<&Layer::OnCloseBox>(close, "clicked", this));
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
    signals_.push_back(Connect<&Layer::OnPlace>(overlay_, "get-child-position", this));
    signals_.push_back(Connect<&Layer::OnShow>(top_, "show", this));
    signals_.push_back(Connect<&Layer::OnHide>(top_, "hide", this));
    signals_.push_back(Connect<&Layer::OnDestroy>(top_, "destroy", this));
    signals_.push_back(Connect<&Layer::OnKeyPress>(top_, "key-press-event", this));
    // Whatever else of the window's input the grab brings here ends here.
    for (const char* other : {"key-release-event", "button-press-event", "button-release-event",
                              "scroll-event", "motion-notify-event"}) {
        signals_.push_back(Connect<&Layer::OnOtherInput>(top_, other, this));
    }
}

GtkWidget* Layer::AddButton(const char* mnemonicLabel) {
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

void Layer::OnShow(GtkWidget*) {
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

void Layer::OnHide(GtkWidget*) {
    ReleaseInput();
}

void Layer::ReleaseInput() {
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

void Layer::OnDestroy(GtkWidget*) {
    ReleaseInput();
    // The box is gone: so is its frame.
    auto& layers = Layers();
    const auto found = std::find_if(layers.begin(), layers.end(),
                                    [this](const auto& layer) { return layer.get() == this; });
    if (found != layers.end()) {
        std::unique_ptr<Layer> self = std::move(*found);
        layers.erase(found);
        // Deleted here, once nothing of it is used any more.
    }
}

gboolean Layer::OnPlace(GtkOverlay*, GtkWidget* child, GdkRectangle* place) {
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
    // The window's shown area, as a player sees it: its caption bar with its content (not the
    // shadow or the resize border the toolkit may draw round them).
    GdkRectangle shown = holder;
    GtkWidget* caption = gtk_window_get_titlebar(owner_);
    if (caption != nullptr && gtk_widget_get_visible(caption)) {
        GtkAllocation captionArea;
        gtk_widget_get_allocation(caption, &captionArea);
        gdk_rectangle_union(&shown, &captionArea, &shown);
    }
    place->x = CentredStart(place->width, shown.x, shown.width, holder.x, holder.width);
    place->y = CentredStart(place->height, shown.y, shown.height, holder.y, holder.height);
    return TRUE;
}

GtkWidget* Layer::FocusInside() const {
    GtkWidget* focus = gtk_window_get_focus(owner_);
    return focus != nullptr && gtk_widget_is_ancestor(focus, top_) ? focus : nullptr;
}

void Layer::MoveFocus(bool backward) {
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

gboolean Layer::OnKeyPress(GtkWidget*, GdkEventKey* key) {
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

gboolean Layer::OnOtherInput(GtkWidget*, GdkEvent*) {
    return TRUE;
}

void Layer::OnCloseBox(GtkButton*) {
    Cancel();
}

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
    auto layer = std::make_unique<Layer>(owner, holder, frame, std::move(onCancel));
    const ModalBox box{layer->Top(), layer->Content()};
    Layers().push_back(std::move(layer));
    return box;
}

GtkWidget* AddModalBoxButton(const ModalBox& box, const char* mnemonicLabel,
                             std::function<void()> onPressed) {
    auto* action = new Action(std::move(onPressed));
    const GClosureNotify free =
        +[](gpointer kept, GClosure*) { delete static_cast<Action*>(kept); };
    if (Layer* layer = LayerOf(box.top)) {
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
    if (Layer* layer = LayerOf(box.top)) {
        layer->SetDefault(button);
        return;
    }
    gtk_widget_set_can_default(button, TRUE);
    gtk_window_set_default(GTK_WINDOW(box.top), button);
}

bool ModalBoxShowsIn(GtkWindow* window) {
    return std::any_of(Layers().begin(), Layers().end(), [window](const auto& layer) {
        return layer->Owner() == window && gtk_widget_get_visible(layer->Top());
    });
}

void CancelModalBoxesIn(GtkWindow* window) {
    // Newest first: a box opened from another one ends before it. Each may destroy itself.
    std::vector<GtkWidget*> tops;
    for (const auto& layer : Layers()) {
        if (layer->Owner() == window && gtk_widget_get_visible(layer->Top())) {
            tops.push_back(layer->Top());
        }
    }
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        if (Layer* layer = LayerOf(*top)) {
            layer->Cancel();
        }
    }
}

} // namespace marrowbay
