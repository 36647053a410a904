// SPDX-License-Identifier: MIT

#pragma once

// The frame window: a top-level window with a menu bar, an accelerator table, a status bar and
// one view as its single pane. It routes every command to the view, the document, itself and the
// application, in that order.

#include "framework/accelerator.h"
#include "framework/compositor_decoration.h"
#include "framework/glib_callbacks.h"
#include "framework/menu_bar.h"
#include "framework/wnd.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace marrowbay {

class CDocument;
class CSingleDocTemplate;
class CStatusBar;
class CView;

// What the template hands a frame it creates: the view to make and the document it shows.
struct CCreateContext {
    std::function<std::unique_ptr<CView>()> newViewClass;
    CDocument* currentDoc = nullptr;
    CSingleDocTemplate* newDocTemplate = nullptr;
};

class CFrameWnd : public CWnd, private MenuOwner {
  public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window with the caption, icon, menu and accelerators of resource id.
    bool LoadFrame(unsigned resourceId, CCreateContext* context);

    GtkWindow* GetWindow() const;
    void DestroyWindow() override;
    // The vertical box inside the window: menu bar at the top, the view, bars at the bottom.
    GtkWidget* GetClientBox() const { return clientBox_; }

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Runs a command from the menu or an accelerator: only when something handles it and its
    // state is enabled.
    void OnCommand(unsigned id);
    // While a modal window of the frame's is open (a message box, a dialog, a file dialog, the
    // page's alert) the frame is held as a window disabled under it: its menu takes no action from
    // the pointer, the keys or the accessibility tree, and no command runs from any source.
    // Nested: each Begin has its End.
    void BeginModalState();
    void EndModalState();
    bool InModalState() const { return modalDepth_ > 0; }

    // Matches key presses for this window against the accelerator table; a match is consumed.
    bool PreTranslateMessage(GdkEvent* event) override;

    // Sends the initial update to the view, then shows and raises the frame when asked.
    void InitialUpdateFrame(CDocument* document, bool makeVisible);
    virtual void ActivateFrame();
    CView* GetActiveView() const { return view_.get(); }
    CDocument* GetActiveDocument() const;

    // The message pane of the status bar (nothing when there is none).
    void SetMessageText(std::string_view text);
    void SetMessageText(unsigned id);
    CStatusBar* GetStatusBar() const { return statusBar_; }
    void AttachStatusBar(CStatusBar* bar) { statusBar_ = bar; }
    void DetachStatusBar(CStatusBar* bar);
    void ShowControlBar(CStatusBar* bar, bool show);

    // The menu item of a command and whether it was last shown enabled.
    GtkWidget* GetMenuItem(unsigned id) const;
    bool IsMenuItemEnabled(unsigned id) const;

    // A close request (File > Exit, or the system's): asks the document, then destroys the frame.
    virtual void OnClose();
    // A close request that comes past the window manager (the session ending): the modal windows
    // open over the frame are closed first, as their close boxes would, then the frame.
    void CloseOverModalWindows();

  protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // 0 to go on, -1 to make the creation fail.
    virtual int OnCreate(CCreateContext* context);
    virtual bool OnCreateClient(CCreateContext* context);
    CView* CreateView(CCreateContext* context, unsigned id);

  private:
    void ApplyStyle(const CREATESTRUCT& cs);
    void OnUpdateKeyIndicator(CCmdUI& ui);

    bool QueryMenuCommand(CCmdUI& ui) override;
    void OnMenuCommand(unsigned id) override;
    void OnMenuSelect(unsigned id) override;
    void OnMenuClosed() override;

    gboolean OnDeleteEvent(GtkWidget*, GdkEvent*);
    void OnDestroy(GtkWidget*);
    void OnRealize(GtkWidget* widget);
    gboolean OnFrameExtentsChanged(GtkWidget* widget, GdkEventProperty* event);
    gboolean OnFirstDraw(GtkWidget*, cairo_t*);
    void OnKeymapChanged(GdkKeymap*);
    void ShowIdleMessage();
    void CloseWhenModeless();

    CREATESTRUCT style_;
    GtkWidget* clientBox_ = nullptr;  // owned by the window
    GtkWidget* captionBar_ = nullptr; // owned by the window; none where the window manager's is
    // Asks a Wayland compositor to leave the caption to the window; gone before the window is.
    std::unique_ptr<CompositorDecoration> decoration_;
    std::unique_ptr<MenuBar> menu_;
    const AcceleratorTable* accelerators_ = nullptr;
    std::unique_ptr<CView> view_;
    CStatusBar* statusBar_ = nullptr;
    GdkKeymap* keymap_ = nullptr;
    // The window's and the keymap's handlers, all gone before the frame destroys its window.
    std::vector<SignalConnection> signals_;
    SignalConnection firstDraw_;
    MainLoopSource idleMessageSource_;
    MainLoopSource closeSource_;
    int modalDepth_ = 0;
    bool closeWhenModeless_ = false;
    bool destroyed_ = false;
};

} // namespace marrowbay
