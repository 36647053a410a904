// SPDX-License-Identifier: MIT

#include "framework/doc_template.h"

#include "framework/command_ids.h"
#include "framework/message_box.h"
#include "framework/win_app.h"

namespace marrowbay {

CSingleDocTemplate::CSingleDocTemplate(unsigned resourceId, RuntimeClass<CDocument> documentClass,
                                       RuntimeClass<CFrameWnd> frameClass,
                                       RuntimeClass<CView> viewClass)
    : resourceId_(resourceId), documentClass_(std::move(documentClass)),
      frameClass_(std::move(frameClass)), viewClass_(std::move(viewClass)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    CWinApp* app = AfxGetApp();
    // The application holds a plain pointer to its main window, so it is cleared before the frame
    // is deleted.
    if (app != nullptr && frame_ && app->GetMainWnd() == frame_.get()) {
        app->SetMainWnd(nullptr);
    }
    frame_.reset();
}

std::string_view CSingleDocTemplate::GetDocString(DocStringIndex index) const {
    const auto text = AfxGetApp()->Resources().strings.Find(resourceId_);
    return SubString(text.value_or(""), static_cast<unsigned>(index));
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* document) const {
    std::string_view title = GetDocString(docName);
    if (title.empty()) {
        title = AfxGetApp()->Resources().strings.Find(AFX_IDS_UNTITLED).value_or("Untitled");
    }
    document->SetTitle(std::string(title));
}

std::unique_ptr<CFrameWnd> CSingleDocTemplate::CreateNewFrame(CDocument* document) {
    // The context is local and passed by address, so it is valid just during LoadFrame. On failure
    // the unique_ptr deletes the frame.
    CCreateContext context{viewClass_, document, this};
    std::unique_ptr<CFrameWnd> frame = frameClass_();
    if (!frame || !frame->LoadFrame(resourceId_, &context)) {
        return nullptr;
    }
    return frame;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, bool makeVisible) {
    bool created = false;
    bool createdFrame = false;
    if (document_) {
        // A refusal here leaves the current document and frame as they were.
        if (!document_->SaveModified()) {
            return nullptr;
        }
    } else {
        document_ = documentClass_();
        if (!document_) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        document_->SetDocTemplate(this);
        created = true;
    }
    if (!frame_) {
        frame_ = CreateNewFrame(document_.get());
        if (!frame_) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            // A document that existed before this call is kept when the frame cannot be made.
            if (created) {
                document_.reset();
            }
            return nullptr;
        }
        createdFrame = true;
    }

    bool ready = false;
    if (path == nullptr) {
        SetDefaultTitle(document_.get());
        ready = document_->OnNewDocument();
    } else {
        ready = document_->OnOpenDocument(path);
    }
    if (!ready) {
        // A frame made for this document alone goes with the failure.
        if (createdFrame) {
            frame_->DestroyWindow();
            frame_.reset();
        }
        return nullptr;
    }
    // The path is recorded only after a successful open, so a failed one does not rename the
    // document here.
    if (path != nullptr) {
        document_->SetPathName(path);
    }

    CWinApp* app = AfxGetApp();
    // A frame becomes the main window only if there is none yet, and before its first update.
    if ((created || createdFrame) && app->GetMainWnd() == nullptr) {
        app->SetMainWnd(frame_.get());
    }
    frame_->InitialUpdateFrame(document_.get(), makeVisible);
    return document_.get();
}

} // namespace marrowbay
