// SPDX-License-Identifier: MIT

#pragma once

// A menu item that can carry a check mark, whose accessibility action (a screen reader's "click")
// is answered by the program rather than by GTK. GTK's own action highlights the item inside its
// popup and runs it at once, inside the accessibility call: on an item of a closed popup it then
// walks the accessible parents looking for the popup to close, reaches the window's toplevel and
// fails a cast; and a command that runs a modal window keeps the call, and so the whole
// accessibility tree, unanswered until that window closes. This item emits "accessible-click"
// instead; the first handler decides whether the click is taken (TRUE) or refused (FALSE, also when
// no handler is connected).

#include <gtk/gtk.h>

namespace marrowbay {

// gboolean handler(GtkWidget* item, gpointer data)
inline constexpr char kAccessibleClickSignal[] = "accessible-click";

// A new such item with this label, its underscore marking the mnemonic. A screen reader hears of
// a plain menu item until the item is made a check item.
GtkWidget* NewAccessibleMenuItem(const char* mnemonicLabel);

// Makes the item a check item for screen readers (its role and its checkable and checked
// states), or a plain menu item again.
void SetMenuItemCheckable(GtkWidget* item, bool checkable);

} // namespace marrowbay
