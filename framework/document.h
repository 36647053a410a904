// SPDX-License-Identifier: MIT

#pragma once

// The document: the data side of the document/view pair, with a title, a path name and a modified
// flag, and its file side (Open and Save).

#include "framework/cmd_target.h"

#include <string>
#include <vector>

namespace marrowbay {

class CFrameWnd;
class CSingleDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  public:
    CDocument();
    ~CDocument() override;

    const std::string& GetTitle() const { return title_; }
    virtual void SetTitle(std::string title);
    const std::string& GetPathName() const { return pathName_; }
    // Takes the path as the document's file: the title becomes the file's name and, when asked,
    // the path goes to the recent-file list.
    virtual void SetPathName(std::string path, bool addToMRU = true);
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    CSingleDocTemplate* GetDocTemplate() const { return template_; }
    void SetDocTemplate(CSingleDocTemplate* docTemplate) { template_ = docTemplate; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& Views() const { return views_; }

    // The new-document step: contents dropped, no path, not modified.
    virtual bool OnNewDocument();
    virtual void DeleteContents() {}
    // Whether the document may be replaced or closed; asks nothing while it is not modified.
    virtual bool SaveModified();
    virtual bool CanCloseFrame(CFrameWnd* frame);

    // The file side.
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual bool DoSave(const std::string& path, bool replace = true);
    bool DoFileSave();
    void OnFileSave();
    void OnFileSaveAs();

  private:
    std::string title_;
    std::string pathName_;
    bool modified_ = false;
    // The file this document itself last created through Save As; only that one is written
    // again without the dialog.
    std::string savedPath_;
    CSingleDocTemplate* template_ = nullptr;
    std::vector<CView*> views_; // each owned by its frame
};

} // namespace marrowbay
