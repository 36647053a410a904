// SPDX-License-Identifier: MIT

#include "framework/message_box.h"

#include "framework/frame_wnd.h"
#include "framework/gobject_ptr.h"
#include "framework/modal_box_host.h"
#include "framework/win_app.h"

#include <algorithm>
#include <memory>
#include <string>

namespace marrowbay {

namespace {

// What the box needs around its text: the icon with its spacing, the borders, the window
// manager's frame (across); the caption, the button row and the borders (down).
constexpr int kReservedWidth = 128;
constexpr int kReservedHeight = 160;
// The smallest text area a box gets, however small the screen.
constexpr int kMinimumTextSide = 120;

// The work area of the monitor the box will show on: the owner's, else the primary one. GDK
// reads the window manager's work area on X11 and gives the monitor's on Wayland.
GdkRectangle WorkArea(GtkWindow* owner) {
    GdkRectangle area{0, 0, 0, 0};
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return area;
    }
    GdkMonitor* monitor = nullptr;
    GdkWindow* ownerWindow = owner != nullptr ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    if (ownerWindow != nullptr) {
        monitor = gdk_display_get_monitor_at_window(display, ownerWindow);
    }
    if (monitor == nullptr) {
        monitor = gdk_display_get_primary_monitor(display);
    }
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

GtkWindow* MessageBoxOwner() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->GetMainWnd() != nullptr && app->GetMainWnd()->IsWindowVisible()) {
        return app->GetMainWnd()->GetWindow();
    }
    return nullptr;
}

} // namespace

GtkWidget* AfxCreateMessageBox(std::string_view text) {
    CWinApp* app = AfxGetApp();
    GtkWindow* owner = MessageBoxOwner();
    const std::string caption = app != nullptr ? app->AppName() : std::string();
    // Answered however it is (OK, Enter, Escape, its close box), the box goes. Its cancel is
    // called only while the box lives, which owns it.
    auto self = std::make_shared<GtkWidget*>(nullptr);
    const ModalBox box = CreateModalBox(owner,
                                        {.title = caption,
                                         .role = ModalBoxRole::Alert,
                                         .closeBox = true,
                                         .inTaskbar = true,
                                         .place = std::nullopt},
                                        [self] { gtk_widget_destroy(*self); });
    *self = box.top;

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-warning", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    const std::string message(text);
    GtkWidget* label = gtk_label_new(message.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    // A path or a long word has no place to break at a space; it breaks between characters.
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    // Without a hyphen added where it breaks: a path must read as it is.
    OwnedPtr<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    gtk_label_set_attributes(GTK_LABEL(label), attributes.get());
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);

    // The text takes what it needs up to the work area; beyond that it scrolls.
    const GdkRectangle area = WorkArea(owner);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    if (area.width > 0 && area.height > 0) {
        gtk_scrolled_window_set_max_content_width(
            GTK_SCROLLED_WINDOW(scroller), std::max(area.width - kReservedWidth, kMinimumTextSide));
        gtk_scrolled_window_set_max_content_height(
            GTK_SCROLLED_WINDOW(scroller),
            std::max(area.height - kReservedHeight, kMinimumTextSide));
    }
    gtk_container_add(GTK_CONTAINER(scroller), label);

    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), scroller, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box.content), row, TRUE, TRUE, 0);
    gtk_widget_show_all(row);
    GtkWidget* ok = AddModalBoxButton(box, "OK", [self] { gtk_widget_destroy(*self); });
    SetModalBoxDefault(box, ok);
    // The OK button starts with the focus, so Enter answers the box.
    gtk_widget_grab_focus(ok);
    return box.top;
}

void AfxMessageBox(std::string_view text) {
    const ModalScope modal;
    GtkWidget* box = AfxCreateMessageBox(text);
    // Its own loop until the box goes, answered or with its owner.
    const OwnedPtr<GMainLoop, g_main_loop_unref> loop(g_main_loop_new(nullptr, FALSE));
    g_signal_connect_swapped(box, "destroy", G_CALLBACK(g_main_loop_quit), loop.get());
    gtk_widget_show(box);
    g_main_loop_run(loop.get());
}

void AfxMessageBox(unsigned stringId) {
    CWinApp* app = AfxGetApp();
    AfxMessageBox(app != nullptr ? app->Resources().strings.Find(stringId).value_or("")
                                 : std::string_view());
}

} // namespace marrowbay
