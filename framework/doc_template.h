// SPDX-License-Identifier: MIT

#pragma once

// The single-document template: binds a resource id (menu, accelerators, icon, document string)
// to a document, frame and view class, and owns the one document and its frame.

#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/view.h"

#include <functional>
#include <memory>
#include <string_view>

namespace marrowbay {

// Dynamic creation: a class to make on demand.
template <typename Base> using RuntimeClass = std::function<std::unique_ptr<Base>()>;

template <typename T> auto RUNTIME_CLASS() {
    return [] { return std::make_unique<T>(); };
}

class CSingleDocTemplate {
  public:
    // Fields of the document string.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CSingleDocTemplate(unsigned resourceId, RuntimeClass<CDocument> documentClass,
                       RuntimeClass<CFrameWnd> frameClass, RuntimeClass<CView> viewClass);
    ~CSingleDocTemplate();

    unsigned GetResourceId() const { return resourceId_; }
    std::string_view GetDocString(DocStringIndex index) const;

    // No path: the new-document command. Otherwise the file becomes the document. Creates the
    // document and its frame the first time; nullptr on failure.
    CDocument* OpenDocumentFile(const char* path, bool makeVisible = true);

    CDocument* GetDocument() const { return document_.get(); }
    CFrameWnd* GetFrame() const { return frame_.get(); }

    // "Untitled" unless the document string names documents.
    void SetDefaultTitle(CDocument* document) const;

  private:
    std::unique_ptr<CFrameWnd> CreateNewFrame(CDocument* document);

    unsigned resourceId_;
    RuntimeClass<CDocument> documentClass_;
    RuntimeClass<CFrameWnd> frameClass_;
    RuntimeClass<CView> viewClass_;
    // The frame goes before the document it shows.
    std::unique_ptr<CDocument> document_;
    std::unique_ptr<CFrameWnd> frame_;
};

} // namespace marrowbay
