// SPDX-License-Identifier: MIT

#include "framework/status_bar.h"

#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/trace.h"
#include "framework/win_app.h"

namespace marrowbay {

namespace {

// Room left and right of an indicator's text, in pixels.
constexpr int kIndicatorPadding = 6;

} // namespace

CStatusBar::~CStatusBar() {
    // frame_ is set only by a Create that succeeded, so a bar that was never created has nothing
    // to detach.
    if (frame_ != nullptr) {
        frame_->DetachStatusBar(this);
    }
}

bool CStatusBar::Create(CFrameWnd* parent, unsigned id) {
    if (parent == nullptr || parent->GetClientBox() == nullptr) {
        return false;
    }
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(bar), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    panesBox_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    gtk_widget_set_margin_start(panesBox_, 2);
    gtk_widget_set_margin_end(panesBox_, 2);
    gtk_widget_set_margin_top(panesBox_, 2);
    gtk_widget_set_margin_bottom(panesBox_, 2);
    gtk_box_pack_start(GTK_BOX(bar), panesBox_, FALSE, FALSE, 0);
    Attach(bar, id);
    // Packed from the end of the client box, so the bar stays below what is packed from the start,
    // such as a view.
    gtk_box_pack_end(GTK_BOX(parent->GetClientBox()), bar, FALSE, FALSE, 0);
    gtk_widget_show_all(bar);
    frame_ = parent;
    parent->AttachStatusBar(this);
    return true;
}

bool CStatusBar::SetIndicators(std::span<const unsigned> ids) {
    if (panesBox_ == nullptr) {
        return false;
    }
    // The new panes are gathered in full before any widget is touched: an id without text returns
    // false here and leaves the old row and panes_ as they were.
    std::vector<Pane> panes;
    for (unsigned id : ids) {
        Pane pane{id, {}, nullptr};
        if (id != ID_SEPARATOR) {
            const auto text = AfxGetApp()->Resources().strings.Find(id);
            if (!text) {
                return false;
            }
            pane.text = *text;
        }
        panes.push_back(std::move(pane));
    }
    gtk_container_foreach(
        GTK_CONTAINER(panesBox_), [](GtkWidget* child, gpointer) { gtk_widget_destroy(child); },
        nullptr);
    for (Pane& pane : panes) {
        pane.label = gtk_label_new(nullptr);
        gtk_label_set_xalign(GTK_LABEL(pane.label), 0.0f);
        if (pane.id == ID_SEPARATOR) {
            gtk_label_set_ellipsize(GTK_LABEL(pane.label), PANGO_ELLIPSIZE_END);
            gtk_label_set_single_line_mode(GTK_LABEL(pane.label), TRUE);
            gtk_box_pack_start(GTK_BOX(panesBox_), pane.label, TRUE, TRUE, 0);
            continue;
        }
        // The pane keeps the width of its text while the text is not shown.
        PangoLayout* layout = gtk_widget_create_pango_layout(pane.label, pane.text.c_str());
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        g_object_unref(layout);
        // Padding counts on both sides: a text measured at 30 pixels asks for 30 + 2 * 6 = 42.
        gtk_widget_set_size_request(pane.label, width + 2 * kIndicatorPadding, -1);
        gtk_label_set_xalign(GTK_LABEL(pane.label), 0.5f);
        GtkWidget* border = gtk_frame_new(nullptr);
        gtk_frame_set_shadow_type(GTK_FRAME(border), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(border), pane.label);
        gtk_box_pack_start(GTK_BOX(panesBox_), border, FALSE, FALSE, 0);
    }
    gtk_widget_show_all(panesBox_);
    // panes_ must hold the new labels before UpdateIndicators walks it, since the old labels were
    // destroyed above.
    panes_ = std::move(panes);
    UpdateIndicators();
    return true;
}

unsigned CStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? panes_[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::SetPaneText(int index, std::string_view text) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    const std::string copy(text);
    gtk_label_set_text(GTK_LABEL(panes_[static_cast<std::size_t>(index)].label), copy.c_str());
    if (index == 0) {
        TraceLine(TraceKind::kStatus, copy);
    }
}

std::string CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) {
        return {};
    }
    return gtk_label_get_text(GTK_LABEL(panes_[static_cast<std::size_t>(index)].label));
}

void CStatusBar::UpdateIndicators() {
    if (frame_ == nullptr) {
        return;
    }
    for (const Pane& pane : panes_) {
        if (pane.id == ID_SEPARATOR) {
            continue;
        }
        CCmdUI ui(pane.id);
        // An indicator goes blank both when nobody handles its command and when the handler leaves
        // it disabled.
        const bool on = frame_->OnCmdMsg(pane.id, &ui) && ui.Enabled();
        gtk_label_set_text(GTK_LABEL(pane.label), on ? pane.text.c_str() : "");
    }
}

} // namespace marrowbay
