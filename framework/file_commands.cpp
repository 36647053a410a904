// Open and Save: the file side of the application and the document. Not built yet: the commands
// exist (so their keys are consumed) and do nothing.

#include "framework/document.h"
#include "framework/win_app.h"

namespace marrowbay {

void CWinApp::OnFileOpen() {}

bool CDocument::OnOpenDocument(const std::string&) {
    return false;
}

bool CDocument::OnSaveDocument(const std::string&) {
    return false;
}

bool CDocument::DoSave(const std::string&, bool) {
    return false;
}

bool CDocument::DoFileSave() {
    return false;
}

void CDocument::OnFileSave() {}

void CDocument::OnFileSaveAs() {}

} // namespace marrowbay
