// SPDX-License-Identifier: MIT

#pragma once

// The view: the frame's single pane, showing its document.

#include "framework/wnd.h"

namespace marrowbay {

class CDocument;
class CFrameWnd;
struct CCreateContext;

class CView : public CWnd {
  public:
    ~CView() override;

    // A visible child of the frame's client area, filling what the bars leave.
    bool Create(CFrameWnd* parent, unsigned id, CCreateContext* context);

    // Sent by the frame each time the document starts afresh.
    virtual void OnInitialUpdate();
    // The document changed: draw again.
    virtual void OnUpdate();
    // The view became the frame's active pane: it takes the keyboard.
    virtual void OnActivateView();

    CDocument* GetDocument() const { return document_; }
    void SetDocument(CDocument* document) { document_ = document; }
    CFrameWnd* GetParentFrame() const { return frame_; }

    // Own commands first, then the document's.
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

  protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // 0 to go on, -1 to make the creation fail.
    virtual int OnCreate(CCreateContext* context);
    // Where the view's content goes: a single-child container inside the view's edge.
    GtkContainer* GetContentContainer() const;
    virtual GtkWidget* GetFocusWidget() const;

  private:
    CDocument* document_ = nullptr;
    CFrameWnd* frame_ = nullptr;
};

} // namespace marrowbay
