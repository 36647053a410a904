// SPDX-License-Identifier: MIT

#include "framework/view.h"

#include "framework/document.h"
#include "framework/frame_wnd.h"

namespace marrowbay {

CView::~CView() {
    // The document must not keep a pointer to a view that is gone.
    if (document_ != nullptr) {
        document_->RemoveView(this);
    }
}

bool CView::Create(CFrameWnd* parent, unsigned id, CCreateContext* context) {
    if (parent == nullptr || parent->GetClientBox() == nullptr) {
        return false;
    }
    CREATESTRUCT cs;
    cs.style = WS_VISIBLE;
    if (!PreCreateWindow(cs)) {
        return false;
    }
    GtkWidget* edge = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(edge),
                              (cs.exStyle & WS_EX_CLIENTEDGE) ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
    Attach(edge, id);
    frame_ = parent;
    gtk_box_pack_start(GTK_BOX(parent->GetClientBox()), edge, TRUE, TRUE, 0);
    if (context != nullptr && context->currentDoc != nullptr) {
        context->currentDoc->AddView(this);
    }
    // OnCreate runs with the edge widget attached and packed and frame_ set, so an override can
    // already fill the content container.
    if (OnCreate(context) == -1) {
        DestroyWindow();
        return false;
    }
    // Shown last, so content added by OnCreate appears with the edge; a PreCreateWindow that
    // clears WS_VISIBLE leaves the view hidden.
    if (cs.style & WS_VISIBLE) {
        gtk_widget_show_all(edge);
    }
    return true;
}

bool CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.exStyle |= WS_EX_CLIENTEDGE;
    return true;
}

int CView::OnCreate(CCreateContext*) {
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate();
}

void CView::OnUpdate() {
    UpdateWindow();
}

void CView::OnActivateView() {
    if (GtkWidget* focus = GetFocusWidget()) {
        gtk_widget_grab_focus(focus);
    }
}

GtkContainer* CView::GetContentContainer() const {
    return GetSafeHwnd() ? GTK_CONTAINER(GetSafeHwnd()) : nullptr;
}

GtkWidget* CView::GetFocusWidget() const {
    return GetSafeHwnd();
}

bool CView::OnCmdMsg(unsigned id, CCmdUI* ui) {
    if (CWnd::OnCmdMsg(id, ui)) {
        return true;
    }
    return document_ != nullptr && document_->OnCmdMsg(id, ui);
}

} // namespace marrowbay
