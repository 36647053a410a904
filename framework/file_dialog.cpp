// SPDX-License-Identifier: MIT
// The file dialogs of Open and Save As, and the question before Save As replaces a file.

#include "framework/file_dialog.h"

#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/gobject_ptr.h"
#include "framework/win_app.h"
#include "framework/window_system.h"

#include <memory>
#include <sys/stat.h>

namespace marrowbay {

namespace {

std::string AppString(unsigned id, std::string_view fallback) {
    return std::string(AppStringTable().Find(id).value_or(fallback));
}

struct WidgetDestroyer {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
// A top-level window we made: GTK keeps it alive until it is destroyed.
using TopLevelPtr = std::unique_ptr<GtkWidget, WidgetDestroyer>;

GtkWindow* MainWindow() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->GetMainWnd() != nullptr ? app->GetMainWnd()->GetWindow()
                                                          : nullptr;
}

// The question before a Save replaces a file. A file that holds data would be left empty, so
// there the answer that Enter gives is Cancel; only an empty file is replaced by default.
GtkFileChooserConfirmation ConfirmReplace(GtkFileChooser* chooser, gpointer) {
    GCharPtr path(gtk_file_chooser_get_filename(chooser));
    if (!path) {
        return GTK_FILE_CHOOSER_CONFIRMATION_SELECT_AGAIN;
    }
    struct stat info {};
    const bool exists = stat(path.get(), &info) == 0;
    const bool holdsData = exists && (!S_ISREG(info.st_mode) || info.st_size > 0);
    GCharPtr name(g_filename_display_basename(path.get()));
    GCharPtr folderPath(g_path_get_dirname(path.get()));
    GCharPtr folder(g_filename_display_name(folderPath.get()));
    TopLevelPtr question(gtk_message_dialog_new(
        GTK_WINDOW(chooser), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL), GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, "A file named \u201c%s\u201d already exists. Do you want to replace it?",
        name.get()));
    std::string detail =
        "The file already exists in \u201c" + std::string(folder.get()) + "\u201d.";
    if (holdsData && S_ISREG(info.st_mode)) {
        GCharPtr size(g_format_size(static_cast<guint64>(info.st_size)));
        detail += " It holds " + std::string(size.get()) +
                  "; replacing it leaves it empty, and what it held is lost.";
    } else {
        detail += " Replacing it will overwrite its contents.";
    }
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question.get()), "%s",
                                             detail.c_str());
    CentreOnOwner(GTK_WINDOW(question.get()), GTK_WINDOW(chooser));
    gtk_dialog_add_button(GTK_DIALOG(question.get()), "_Cancel", GTK_RESPONSE_CANCEL);
    GtkWidget* replace =
        gtk_dialog_add_button(GTK_DIALOG(question.get()), "_Replace", GTK_RESPONSE_ACCEPT);
    gtk_style_context_add_class(gtk_widget_get_style_context(replace), "destructive-action");
    gtk_dialog_set_default_response(GTK_DIALOG(question.get()),
                                    holdsData ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_ACCEPT);
    const int answer = gtk_dialog_run(GTK_DIALOG(question.get()));
    return answer == GTK_RESPONSE_ACCEPT ? GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME
                                         : GTK_FILE_CHOOSER_CONFIRMATION_SELECT_AGAIN;
}

std::string CurrentFolder() {
    GCharPtr folder(g_get_current_dir());
    return folder.get();
}

} // namespace

std::optional<std::string> RunFileDialog(bool save, const std::string& proposed) {
    const ModalScope modal;
    const std::string title =
        save ? AppString(AFX_IDS_SAVEFILE, "Save As") : AppString(AFX_IDS_OPENFILE, "Open");
    TopLevelPtr dialog(gtk_file_chooser_dialog_new(
        title.c_str(), MainWindow(),
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog.get()), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);

    // "*", not the "*.*" the filter's name shows: here that pattern would hide every file whose
    // name has no dot.
    GtkFileFilter* filter = gtk_file_filter_new(); // floating: the chooser takes it
    const std::string filterName = AppString(AFX_IDS_ALLFILTER, "All Files (*.*)");
    gtk_file_filter_set_name(filter, filterName.c_str());
    gtk_file_filter_add_pattern(filter, "*");
    gtk_file_chooser_add_filter(chooser, filter);

    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        g_signal_connect(chooser, "confirm-overwrite", G_CALLBACK(ConfirmReplace), nullptr);
        struct stat info {};
        GCharPtr folder(g_path_get_dirname(proposed.c_str()));
        GCharPtr name(g_path_get_basename(proposed.c_str()));
        if (!g_path_is_absolute(proposed.c_str())) {
            gtk_file_chooser_set_current_folder(chooser, CurrentFolder().c_str());
            gtk_file_chooser_set_current_name(chooser, proposed.c_str());
        } else if (stat(proposed.c_str(), &info) == 0) {
            gtk_file_chooser_set_filename(chooser, proposed.c_str());
        } else {
            // The file is gone: its folder, if that is still there, and its name.
            gtk_file_chooser_set_current_folder(chooser, folder.get());
            gtk_file_chooser_set_current_name(chooser, name.get());
        }
    } else {
        gtk_file_chooser_set_current_folder(chooser, CurrentFolder().c_str());
    }

    if (gtk_dialog_run(GTK_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) {
        return std::nullopt;
    }
    GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
    if (!chosen) {
        return std::nullopt;
    }
    return std::string(chosen.get());
}

} // namespace marrowbay
