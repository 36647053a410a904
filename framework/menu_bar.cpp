// SPDX-License-Identifier: MIT

#include "framework/menu_bar.h"

#include "framework/accelerator.h"
#include "framework/accessible_menu_item.h"
#include "framework/command_ids.h"
#include "framework/window_system.h"

namespace marrowbay {

namespace {

constexpr char kCommandKey[] = "marrowbay-command";

// Every item may carry a check mark, but only a checked one shows its box; a grayed item keeps
// its highlight and only dims its text.
constexpr char kMenuStyle[] = R"css(
menu.marrowbay-menu menuitem check:not(:checked) {
    -gtk-icon-source: none;
    background-image: none;
    background-color: transparent;
    border-color: transparent;
    box-shadow: none;
}
menu.marrowbay-menu menuitem.grayed label,
menu.marrowbay-menu menuitem.grayed accelerator {
    color: alpha(currentColor, 0.5);
}
menubar.marrowbay-held > menuitem:disabled,
menubar.marrowbay-held > menuitem:disabled label {
    color: @theme_fg_color;
}
)css";

void InstallMenuStyle() {
    static const bool installed = [] {
        auto provider = adopt(gtk_css_provider_new());
        gtk_css_provider_load_from_data(provider.get(), kMenuStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(provider.get()),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return true;
    }();
    (void)installed;
}

unsigned CommandOf(GtkWidget* item) {
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey));
}

void ShowShortcut(GtkWidget* item, const std::string& shortcutText) {
    const auto stroke = ParseShortcutText(shortcutText);
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    if (!stroke || !GTK_IS_ACCEL_LABEL(label)) {
        return;
    }
    unsigned modifiers = 0;
    if (stroke->modifiers & MOD_CONTROL) {
        modifiers |= GDK_CONTROL_MASK;
    }
    if (stroke->modifiers & MOD_SHIFT) {
        modifiers |= GDK_SHIFT_MASK;
    }
    if (stroke->modifiers & MOD_ALT) {
        modifiers |= GDK_MOD1_MASK;
    }
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), KeyvalFromVirtualKey(stroke->key),
                              static_cast<GdkModifierType>(modifiers));
}

} // namespace

MenuBar::MenuBar(const MenuTemplate& menu, MenuOwner& owner)
    : owner_(owner), bar_(adoptSink(gtk_menu_bar_new())) {
    InstallMenuStyle();
    for (const PopupTemplate& popup : menu.popups) {
        GtkWidget* barItem =
            gtk_menu_item_new_with_mnemonic(SplitMenuText(popup.text).mnemonicLabel.c_str());
        GtkWidget* submenu = gtk_menu_new();
        gtk_style_context_add_class(gtk_widget_get_style_context(submenu), "marrowbay-menu");
        for (const MenuItemTemplate& entry : popup.items) {
            const MenuLabel label = SplitMenuText(entry.text);
            // Any item may carry a check mark, as its command state decides.
            GtkWidget* item = NewAccessibleMenuItem(label.mnemonicLabel.c_str());
            ShowShortcut(item, label.shortcutText);
            g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(entry.command));
            signals_.push_back(Connect<&MenuBar::OnItemActivate>(item, "activate", this));
            signals_.push_back(Connect<&MenuBar::OnItemSelect>(item, "select", this));
            signals_.push_back(Connect<&MenuBar::OnItemButton>(item, "button-press-event", this));
            signals_.push_back(Connect<&MenuBar::OnItemButton>(item, "button-release-event", this));
            signals_.push_back(Connect<&MenuBar::OnItemMnemonic>(item, "mnemonic-activate", this));
            signals_.push_back(
                Connect<&MenuBar::OnItemAccessibleClick>(item, kAccessibleClickSignal, this));
            gtk_menu_shell_append(GTK_MENU_SHELL(submenu), item);
            items_.emplace(entry.command, ItemState{item});
        }
        signals_.push_back(Connect<&MenuBar::OnPopupShow>(submenu, "show", this));
        signals_.push_back(Connect<&MenuBar::OnActivateCurrent>(submenu, "activate-current", this));
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(barItem), submenu);
        barItems_.push_back(barItem);
        signals_.push_back(Connect<&MenuBar::OnPopupSelect>(barItem, "select", this));
        gtk_menu_shell_append(GTK_MENU_SHELL(bar_.get()), barItem);
    }
    signals_.push_back(ConnectAfter<&MenuBar::OnBarDeactivate>(bar_.get(), "deactivate", this));
    signals_.push_back(Connect<&MenuBar::OnBarEnter>(bar_.get(), "enter-notify-event", this));
    gtk_widget_show_all(bar_.get());
}

GtkWidget* MenuBar::Item(unsigned id) const {
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.widget;
}

bool MenuBar::IsItemEnabled(unsigned id) const {
    const auto it = items_.find(id);
    return it != items_.end() && it->second.enabled;
}

bool MenuBar::IsWidgetEnabled(GtkWidget* item) const {
    return IsItemEnabled(CommandOf(item));
}

void MenuBar::SetHeld(bool held) {
    GtkWidget* bar = bar_.get();
    if (held) {
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
    }
    // Every item by itself: an accessibility action asks the item alone whether it is
    // sensitive, not the menu it is in.
    for (GtkWidget* item : barItems_) {
        gtk_widget_set_sensitive(item, !held);
    }
    for (const auto& [id, state] : items_) {
        gtk_widget_set_sensitive(state.widget, !held);
    }
    GtkStyleContext* style = gtk_widget_get_style_context(bar);
    if (held) {
        gtk_style_context_add_class(style, "marrowbay-held");
    } else {
        gtk_style_context_remove_class(style, "marrowbay-held");
    }
}

void MenuBar::UpdateItems() {
    for (GtkWidget* barItem : barItems_) {
        if (GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(barItem))) {
            UpdatePopup(menu);
        }
    }
}

void MenuBar::UpdatePopup(GtkWidget* menu) {
    updating_ = true;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* node = children; node != nullptr; node = node->next) {
        auto* item = GTK_WIDGET(node->data);
        const unsigned id = CommandOf(item);
        auto it = items_.find(id);
        if (it == items_.end() || id >= AFX_FIRST_SYSTEM_ID) {
            continue;
        }
        CCmdUI ui(id);
        const bool enabled = owner_.QueryMenuCommand(ui) && ui.Enabled();
        it->second.enabled = enabled;
        // Grayed by its look only: an insensitive GTK item could not be highlighted.
        GtkStyleContext* style = gtk_widget_get_style_context(item);
        if (enabled) {
            gtk_style_context_remove_class(style, "grayed");
        } else {
            gtk_style_context_add_class(style, "grayed");
        }
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), ui.Checked());
        SetMenuItemCheckable(item, ui.Checkable());
    }
    g_list_free(children);
    updating_ = false;
}

void MenuBar::OnItemActivate(GtkMenuItem* item) {
    if (updating_ || !IsWidgetEnabled(GTK_WIDGET(item))) {
        return;
    }
    owner_.OnMenuCommand(CommandOf(GTK_WIDGET(item)));
}

void MenuBar::OnItemSelect(GtkMenuItem* item) {
    owner_.OnMenuSelect(CommandOf(GTK_WIDGET(item)));
}

void MenuBar::OnPopupSelect(GtkMenuItem*) {
    owner_.OnMenuSelect(0);
}

void MenuBar::OnPopupShow(GtkWidget* menu) {
    UpdatePopup(menu);
    // On Wayland, GTK leaves a popup opened from the keyboard without a highlighted item, and
    // the popup then passes letters and Enter on to the bar, where they do nothing; the first
    // item highlighted, they choose items as on X11.
    GdkEvent* cause = gtk_get_current_event();
    const bool byKey = cause != nullptr && cause->type == GDK_KEY_PRESS;
    if (cause != nullptr) {
        gdk_event_free(cause);
    }
    if (byKey && !IsX11Display(gtk_widget_get_display(menu))) {
        gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), TRUE);
    }
}

void MenuBar::OnBarDeactivate(GtkMenuShell*) {
    owner_.OnMenuClosed();
}

gboolean MenuBar::OnItemButton(GtkWidget* item, GdkEvent*) {
    // A click on a grayed item leaves the menu open and does nothing.
    return !IsWidgetEnabled(item);
}

gboolean MenuBar::OnItemMnemonic(GtkWidget* item, gboolean) {
    return !IsWidgetEnabled(item);
}

void MenuBar::OnActivateCurrent(GtkMenuShell* menu, gboolean) {
    GtkWidget* current = gtk_menu_shell_get_selected_item(menu);
    if (current != nullptr && !IsWidgetEnabled(current)) {
        g_signal_stop_emission_by_name(menu, "activate-current");
    }
}

gboolean MenuBar::OnBarEnter(GtkWidget*, GdkEvent* event) {
    // While a popup is open, the pointer entering another bar item opens that item's popup. A
    // crossing without a time is none the pointer made: GDK makes one up where it last saw the
    // pointer whenever the window's layout changes, as when Alt+H highlights Help. Followed, it
    // would open the popup of whatever bar item lies there instead; on Wayland without a mouse
    // that is the window's corner, over File.
    return gdk_event_get_time(event) == GDK_CURRENT_TIME ? TRUE : FALSE;
}

gboolean MenuBar::OnItemAccessibleClick(GtkWidget* item) {
    // Refused, as GTK refuses it, for an item that cannot be chosen: held under a modal window,
    // hidden, or grayed by its command's state of this moment (its popup may not have opened).
    if (!gtk_widget_is_sensitive(item) || !gtk_widget_get_visible(item)) {
        return FALSE;
    }
    UpdatePopup(gtk_widget_get_parent(item));
    if (!IsWidgetEnabled(item)) {
        return FALSE;
    }
    // An open popup closes, as after a choice by key.
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar_.get()));
    accessibleChoices_.push_back(CommandOf(item));
    if (!accessibleSource_) {
        accessibleSource_ = CallWhenIdle<&MenuBar::RunAccessibleChoice>(this);
    }
    return TRUE;
}

bool MenuBar::RunAccessibleChoice() {
    if (accessibleChoices_.empty()) {
        accessibleSource_.forget();
        return false;
    }
    const unsigned id = accessibleChoices_.front();
    accessibleChoices_.pop_front();
    // A modal window opened since the click holds the bar: the command is dropped.
    GtkWidget* item = Item(id);
    if (item != nullptr && gtk_widget_is_sensitive(item) && IsItemEnabled(id)) {
        // The command may run a modal window's loop and the window may close meanwhile: the bar
        // is not touched after it. The next turn runs the next choice or ends this source (a
        // bar destroyed meanwhile has removed it).
        owner_.OnMenuCommand(id);
    }
    return true;
}

} // namespace marrowbay
