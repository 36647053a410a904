#include "framework/document.h"

#include "framework/command_ids.h"
#include "framework/gobject_ptr.h"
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

} // namespace marrowbay
