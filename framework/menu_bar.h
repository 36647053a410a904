// SPDX-License-Identifier: MIT

#pragma once

// A GTK menu bar built from a menu template. It asks its owner for each item's state when a popup
// opens (an item nothing handles is grayed), reports highlights for the status bar's prompts, and
// hands chosen commands back. A grayed item can still be highlighted, as its prompt must show, but
// never chosen. An item chosen through the accessibility tree runs its command once the call is
// answered, from the main loop, as a choice by key or mouse would.

#include "framework/cmd_target.h"
#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/menu_template.h"

#include <deque>
#include <gtk/gtk.h>
#include <map>
#include <vector>

namespace marrowbay {

class MenuOwner {
  public:
    // Fills in the state of a command; false when nothing handles it.
    virtual bool QueryMenuCommand(CCmdUI& ui) = 0;
    virtual void OnMenuCommand(unsigned id) = 0;
    // An item was highlighted; id 0 for a bar item (a popup).
    virtual void OnMenuSelect(unsigned id) = 0;
    virtual void OnMenuClosed() = 0;

  protected:
    ~MenuOwner() = default;
};

class MenuBar {
  public:
    MenuBar(const MenuTemplate& menu, MenuOwner& owner);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    GtkWidget* Widget() const { return bar_.get(); }
    GtkWidget* Item(unsigned id) const;
    bool IsItemEnabled(unsigned id) const;

    // Held while a modal window of the owner's is open: an open popup closes, and the bar, its
    // popups and their items take no pointer, key or accessibility action, as the menu of a
    // disabled window. The bar keeps its look.
    void SetHeld(bool held);

    // Brings every item's state up to date now, as opening its popup does: once the owner can
    // answer, so that a screen reader finds the items as they are before any popup opens.
    void UpdateItems();

  private:
    struct ItemState {
        GtkWidget* widget; // owned by its menu
        bool enabled = true;
    };

    void UpdatePopup(GtkWidget* menu);
    bool IsWidgetEnabled(GtkWidget* item) const;

    void OnItemActivate(GtkMenuItem* item);
    void OnItemSelect(GtkMenuItem* item);
    void OnPopupSelect(GtkMenuItem* item);
    void OnPopupShow(GtkWidget* menu);
    void OnBarDeactivate(GtkMenuShell* shell);
    gboolean OnItemButton(GtkWidget* item, GdkEvent* event);
    gboolean OnItemMnemonic(GtkWidget* item, gboolean cycling);
    void OnActivateCurrent(GtkMenuShell* menu, gboolean forceHide);
    gboolean OnBarEnter(GtkWidget* bar, GdkEvent* event);
    gboolean OnItemAccessibleClick(GtkWidget* item);
    bool RunAccessibleChoice();

    MenuOwner& owner_;
    GObjectPtr<GtkWidget> bar_;
    // Every handler of ours; the window may be gone already, each keeps its widget until then.
    std::vector<SignalConnection> signals_;
    std::map<unsigned, ItemState> items_;
    std::vector<GtkWidget*> barItems_; // owned by the bar
    bool updating_ = false;            // setting a check mark emits "activate"; that is no choice
    std::deque<unsigned> accessibleChoices_; // commands chosen through the accessibility tree
    MainLoopSource accessibleSource_;        // runs them from the main loop
};

} // namespace marrowbay
