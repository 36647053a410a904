// Open and Save: the file side of the application and the document. The document holds nothing,
// so Open reads nothing and Save writes an empty file; what matters is which file, the checks
// that never block, and the messages when a file cannot be used.

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/file_access.h"
#include "framework/file_error.h"
#include "framework/frame_wnd.h"
#include "framework/gobject_ptr.h"
#include "framework/message_box.h"
#include "framework/win_app.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

struct WidgetDestroyer {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};
// A top-level window we made: GTK keeps it alive until it is destroyed.
using TopLevelPtr = std::unique_ptr<GtkWidget, WidgetDestroyer>;

std::string AppString(unsigned id, std::string_view fallback) {
    const CWinApp* app = AfxGetApp();
    return std::string(app != nullptr ? app->Resources().strings.Find(id).value_or(fallback)
                                      : fallback);
}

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

// The "Open" or "Save As" dialog with its single filter; the chosen file's full path, nullopt on
// Cancel. proposed is a full path or, for a document without a file, a bare name.
std::optional<std::string> RunFileDialog(bool save, const std::string& proposed) {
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

} // namespace

void CWinApp::OnFileOpen() {
    const auto chosen = RunFileDialog(false, {});
    if (chosen) {
        OpenDocumentFile(chosen->c_str());
    }
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
    CSingleDocTemplate* docTemplate = GetFirstDocTemplate();
    if (docTemplate == nullptr) {
        return nullptr;
    }
    if (path == nullptr) {
        return docTemplate->OpenDocumentFile(nullptr);
    }
    const std::string full = PrepareOpenPath(path);
    // The document's own file again: its window comes forward, the page goes on.
    CDocument* current = docTemplate->GetDocument();
    if (current != nullptr && !current->GetPathName().empty() &&
        SamePathIgnoringCase(current->GetPathName(), full)) {
        if (CFrameWnd* frame = docTemplate->GetFrame()) {
            frame->ActivateFrame();
        }
        return current;
    }
    return docTemplate->OpenDocumentFile(full.c_str());
}

bool CDocument::OnOpenDocument(const std::string& path) {
    // Looked at and opened without blocking, and not read: the document has no content.
    if (const int error = CheckFileForOpen(path); error != 0) {
        AfxMessageBox(OpenFailureMessage(error, DisplayPath(path)));
        return false;
    }
    DeleteContents();
    savedPath_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
    const CreateFileResult result = CreateEmptyFile(path);
    if (result.error != 0) {
        if (result.created) {
            unlink(path.c_str()); // half made by us: nobody else's file is lost
        }
        AfxMessageBox(SaveFailureMessage(result.error, DisplayPath(path)));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::DoSave(const std::string& path, bool replace) {
    std::string target = path;
    const bool fromDialog = target.empty();
    if (fromDialog) {
        std::string proposed = pathName_;
        if (replace && proposed.empty()) {
            proposed = title_;
        }
        const auto chosen = RunFileDialog(true, proposed);
        if (!chosen) {
            return false;
        }
        target = *chosen;
    }
    if (!OnSaveDocument(target)) {
        return false;
    }
    if (fromDialog && replace) {
        SetPathName(target);
        savedPath_ = target;
    }
    return true;
}

bool CDocument::DoFileSave() {
    // Only a file this document itself created is written again unasked: a file that came from
    // Open was never read, so emptying it without a question would lose what it held.
    const bool writeAgain =
        !pathName_.empty() && pathName_ == savedPath_ && IsWritableExistingFile(pathName_);
    return DoSave(writeAgain ? pathName_ : std::string());
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(std::string());
}

} // namespace marrowbay
