// SPDX-License-Identifier: MIT

#include "framework/document.h"

#include "framework/command_ids.h"
#include "framework/file_access.h"
#include "framework/file_dialog.h"
#include "framework/file_error.h"
#include "framework/gobject_ptr.h"
#include "framework/message_box.h"
#include "framework/view.h"
#include "framework/win_app.h"

#include <algorithm>

namespace marrowbay {

CDocument::CDocument() {
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument() {
    for (CView* view : views_) {
        view->SetDocument(nullptr);
    }
}

void CDocument::SetTitle(std::string title) {
    title_ = std::move(title);
}

void CDocument::SetPathName(std::string path, bool addToMRU) {
    GCharPtr name(g_path_get_basename(path.c_str()));
    pathName_ = std::move(path);
    SetTitle(name.get());
    if (addToMRU) {
        AfxGetApp()->AddToRecentFileList(pathName_);
    }
}

void CDocument::AddView(CView* view) {
    views_.push_back(view);
    view->SetDocument(this);
}

void CDocument::RemoveView(CView* view) {
    std::erase(views_, view);
    view->SetDocument(nullptr);
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    pathName_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified() {
    return !IsModified() || DoFileSave();
}

bool CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

// The file side. The document holds nothing, so Open reads nothing and Save writes an empty file;
// what matters is which file, the checks that never block, and the messages when a file cannot be
// used.

bool CDocument::OnOpenDocument(const std::string& path) {
    // Looked at and opened without blocking, and not read: the document has no content.
    if (const auto checked = CheckFileForOpen(path); !checked) {
        AfxMessageBox(
            OpenFailureMessage(checked.GetError().code, DisplayPath(path), AppStringTable()));
        return false;
    }
    DeleteContents();
    savedPath_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
    if (const auto created = CreateEmptyFile(path); !created) {
        AfxMessageBox(
            SaveFailureMessage(created.GetError().code, DisplayPath(path), AppStringTable()));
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
