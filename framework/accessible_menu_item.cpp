// SPDX-License-Identifier: MIT

#include "framework/accessible_menu_item.h"

#include <gtk/gtk-a11y.h>

namespace marrowbay {

namespace {

// Set when the item class is initialised, which comes before any item exists whose accessible
// could reach DoAction.
guint clickSignal = 0;

gboolean DoAction(AtkAction* action, gint index) {
    GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    // The accessible can outlive its widget, and then has no item to emit on. Only action 0 is the
    // click.
    if (item == nullptr || index != 0) {
        return FALSE;
    }
    gboolean taken = FALSE;
    g_signal_emit(item, clickSignal, 0, &taken);
    return taken;
}

// The other action calls (its name, its keys) stay GTK's: a derived type's interface starts as
// a copy of its parent's.
void InitAction(gpointer iface, gpointer) {
    static_cast<AtkActionIface*>(iface)->do_action = DoAction;
}

AtkObjectClass* parentAccessibleClass = nullptr;

// GTK makes every check menu item's accessible a check item; ours is a plain item until told.
void InitializeAccessible(AtkObject* accessible, gpointer data) {
    parentAccessibleClass->initialize(accessible, data);
    atk_object_set_role(accessible, ATK_ROLE_MENU_ITEM);
}

AtkStateSet* RefStateSet(AtkObject* accessible) {
    AtkStateSet* states = parentAccessibleClass->ref_state_set(accessible);
    if (atk_object_get_role(accessible) != ATK_ROLE_CHECK_MENU_ITEM) {
        atk_state_set_remove_state(states, ATK_STATE_CHECKABLE);
        atk_state_set_remove_state(states, ATK_STATE_CHECKED);
    }
    return states;
}

void InitAccessibleClass(gpointer accessibleClass, gpointer) {
    parentAccessibleClass = ATK_OBJECT_CLASS(g_type_class_peek_parent(accessibleClass));
    ATK_OBJECT_CLASS(accessibleClass)->initialize = InitializeAccessible;
    ATK_OBJECT_CLASS(accessibleClass)->ref_state_set = RefStateSet;
}

// Registered with the parent's own sizes: the types add no fields.
GType DerivedType(GType parent, const char* name, GClassInitFunc classInit) {
    GTypeQuery query{};
    g_type_query(parent, &query);
    return g_type_register_static_simple(parent, name, query.class_size, classInit,
                                         query.instance_size, nullptr, GTypeFlags{});
}

GType AccessibleType() {
    static const GType type = [] {
        const GType derived = DerivedType(GTK_TYPE_CHECK_MENU_ITEM_ACCESSIBLE,
                                          "MarrowbayMenuItemAccessible", InitAccessibleClass);
        const GInterfaceInfo action{InitAction, nullptr, nullptr};
        g_type_add_interface_static(derived, ATK_TYPE_ACTION, &action);
        return derived;
    }();
    return type;
}

void InitItemClass(gpointer itemClass, gpointer) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(itemClass), AccessibleType());
    clickSignal =
        g_signal_new(kAccessibleClickSignal, G_TYPE_FROM_CLASS(itemClass), G_SIGNAL_RUN_LAST, 0,
                     g_signal_accumulator_first_wins, nullptr, nullptr, G_TYPE_BOOLEAN, 0);
}

GType ItemType() {
    static const GType type =
        DerivedType(GTK_TYPE_CHECK_MENU_ITEM, "MarrowbayMenuItem", InitItemClass);
    return type;
}

} // namespace

GtkWidget* NewAccessibleMenuItem(const char* mnemonicLabel) {
    return GTK_WIDGET(
        g_object_new(ItemType(), "label", mnemonicLabel, "use-underline", TRUE, nullptr));
}

void SetMenuItemCheckable(GtkWidget* item, bool checkable) {
    AtkObject* accessible = gtk_widget_get_accessible(item);
    const AtkRole role = checkable ? ATK_ROLE_CHECK_MENU_ITEM : ATK_ROLE_MENU_ITEM;
    if (accessible != nullptr && atk_object_get_role(accessible) != role) {
        atk_object_set_role(accessible, role);
    }
}

} // namespace marrowbay
