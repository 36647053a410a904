#include "framework/message_box.h"

#include "framework/frame_wnd.h"
#include "framework/win_app.h"

#include <string>

namespace marrowbay {

void AfxMessageBox(std::string_view text) {
    CWinApp* app = AfxGetApp();
    GtkWindow* owner = nullptr;
    if (app != nullptr && app->GetMainWnd() != nullptr && app->GetMainWnd()->IsWindowVisible()) {
        owner = app->GetMainWnd()->GetWindow();
    }
    const std::string caption = app != nullptr ? app->AppName() : std::string();
    GtkWidget* dialog = gtk_dialog_new_with_buttons(caption.c_str(), owner, GTK_DIALOG_MODAL, "OK",
                                                    GTK_RESPONSE_OK, nullptr);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog),
                            owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-warning", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    const std::string message(text);
    GtkWidget* label = gtk_label_new(message.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE,
                       0);
    gtk_widget_show_all(row);

    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

void AfxMessageBox(unsigned stringId) {
    CWinApp* app = AfxGetApp();
    AfxMessageBox(app != nullptr ? app->Resources().strings.Find(stringId).value_or("")
                                 : std::string_view());
}

} // namespace marrowbay
