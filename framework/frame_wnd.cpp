// SPDX-License-Identifier: MIT

#include "framework/frame_wnd.h"

#include "framework/caption_bar.h"
#include "framework/command_ids.h"
#include "framework/document.h"
#include "framework/gobject_ptr.h"
#include "framework/modal_box_host.h"
#include "framework/resource_images.h"
#include "framework/status_bar.h"
#include "framework/trace.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "framework/window_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marrowbay {

namespace {

// The size the window has before it is maximized, and when the user restores it.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

std::uint8_t ModifiersOf(const GdkEventKey& key) {
    std::uint8_t modifiers = MOD_NONE;
    if (key.state & GDK_SHIFT_MASK) {
        modifiers |= MOD_SHIFT;
    }
    if (key.state & GDK_CONTROL_MASK) {
        modifiers |= MOD_CONTROL;
    }
    if (key.state & GDK_MOD1_MASK) {
        modifiers |= MOD_ALT;
    }
    return modifiers;
}

// The key values of a key press: the active layout group's first, then the key's unshifted value
// in each other group.
std::vector<unsigned> KeyvalsOf(GdkKeymap* keymap, const GdkEventKey& key) {
    std::vector<unsigned> keyvals{key.keyval};
    GdkKeymapKey* entries = nullptr;
    guint* values = nullptr;
    gint count = 0;
    if (keymap == nullptr || !gdk_keymap_get_entries_for_keycode(keymap, key.hardware_keycode,
                                                                 &entries, &values, &count)) {
        return keyvals;
    }
    const std::unique_ptr<GdkKeymapKey, GFreeDeleter> ownedEntries(entries);
    const std::unique_ptr<guint, GFreeDeleter> ownedValues(values);
    for (gint i = 0; i < count; ++i) {
        if (entries[i].level == 0 && entries[i].group != key.group) {
            keyvals.push_back(values[i]);
        }
    }
    return keyvals;
}

// A caption without any of its buttons. Window managers draw buttons such hints ask them to leave
// out (a close box that then does nothing), and on Wayland there are no such hints at all: the
// frame draws this caption itself, its title alone, and asks for none of theirs.
bool DrawsOwnCaption(std::uint32_t style) {
    return (style & WS_CAPTION) != 0 &&
           (style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0;
}

} // namespace

CFrameWnd::CFrameWnd() {
    MapCommand(ID_VIEW_STATUS_BAR, [this] {
        if (statusBar_ != nullptr) {
            ShowControlBar(statusBar_, !statusBar_->IsWindowVisible());
        }
    });
    MapCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable(statusBar_ != nullptr);
        ui.SetCheck(statusBar_ != nullptr && statusBar_->IsWindowVisible());
    });
    // One pane only: there is no next or previous pane to go to.
    MapCommandUI(ID_NEXT_PANE, [](CCmdUI& ui) { ui.Enable(false); });
    MapCommandUI(ID_PREV_PANE, [](CCmdUI& ui) { ui.Enable(false); });
    for (unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        MapCommandUI(id, [this](CCmdUI& ui) { OnUpdateKeyIndicator(ui); });
    }
}

CFrameWnd::~CFrameWnd() {
    view_.reset();
    menu_.reset();
    // Destroyed from here, the window tells the frame nothing any more.
    signals_.clear();
    decoration_.reset();
    if (GtkWidget* window = GetSafeHwnd(); window != nullptr && !destroyed_) {
        gtk_widget_destroy(window);
    }
}

void CFrameWnd::DestroyWindow() {
    // Withdrawn while the window still has its Wayland role, which destroying it ends.
    decoration_.reset();
    CWnd::DestroyWindow();
}

GtkWindow* CFrameWnd::GetWindow() const {
    return GetSafeHwnd() ? GTK_WINDOW(GetSafeHwnd()) : nullptr;
}

bool CFrameWnd::LoadFrame(unsigned resourceId, CCreateContext* context) {
    const ResourceSet& resources = AfxGetApp()->Resources();
    CREATESTRUCT cs;
    cs.style = WS_OVERLAPPEDWINDOW;
    cs.title = SubString(resources.strings.Find(resourceId).value_or(""), 0);
    if (!PreCreateWindow(cs)) {
        return false;
    }
    style_ = cs;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    Attach(window);
    gtk_window_set_title(GTK_WINDOW(window), cs.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), kDefaultWidth, kDefaultHeight);
    if (auto icon = LoadIconImage(resourceId)) {
        gtk_window_set_icon(GTK_WINDOW(window), icon.get());
    }
    ApplyStyle(cs);
    signals_.push_back(Connect<&CFrameWnd::OnDeleteEvent>(window, "delete-event", this));
    signals_.push_back(Connect<&CFrameWnd::OnDestroy>(window, "destroy", this));
    signals_.push_back(ConnectAfter<&CFrameWnd::OnRealize>(window, "realize", this));
    if (TraceEnabled()) {
        firstDraw_ = Connect<&CFrameWnd::OnFirstDraw>(window, "draw", this);
    }

    // The client box lies in an overlay, which can hold a modal box over it inside the window
    // (framework/modal_box_host.h).
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(window), overlay);
    gtk_widget_show(overlay);
    clientBox_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(overlay), clientBox_);
    if (const MenuTemplate* menu = resources.FindMenu(resourceId)) {
        menu_ = std::make_unique<MenuBar>(*menu, static_cast<MenuOwner&>(*this));
        gtk_box_pack_start(GTK_BOX(clientBox_), menu_->Widget(), FALSE, FALSE, 0);
    }
    gtk_widget_show(clientBox_);

    keymap_ = gdk_keymap_get_for_display(gtk_widget_get_display(window));
    signals_.push_back(Connect<&CFrameWnd::OnKeymapChanged>(keymap_, "state-changed", this));

    if (OnCreate(context) == -1) {
        DestroyWindow();
        return false;
    }
    accelerators_ = resources.FindAccelerators(resourceId);
    if (menu_) {
        menu_->UpdateItems();
    }
    return true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.exStyle |= WS_EX_CLIENTEDGE;
    return true;
}

void CFrameWnd::ApplyStyle(const CREATESTRUCT& cs) {
    GtkWindow* window = GetWindow();
    gtk_window_set_resizable(window, (cs.style & WS_THICKFRAME) != 0);
    if (DrawsOwnCaption(cs.style)) {
        captionBar_ = NewCaptionBar(cs.title);
        gtk_window_set_titlebar(window, captionBar_);
        gtk_widget_add_events(GTK_WIDGET(window), GDK_PROPERTY_CHANGE_MASK);
        signals_.push_back(
            Connect<&CFrameWnd::OnFrameExtentsChanged>(window, "property-notify-event", this));
        // The same on Wayland, where the compositor says whether it draws a caption of its own.
        decoration_ = CompositorDecoration::Follow(window, [this](bool compositorDraws) {
            if (captionBar_ != nullptr) {
                gtk_widget_set_visible(captionBar_, !compositorDraws);
            }
        });
    }
    // Without a window menu there is no close box either; GTK then also drops the close function
    // from the window manager's hints, which the frame gives back once realized.
    gtk_window_set_deletable(window, (cs.style & WS_SYSMENU) != 0);
    if (cs.style & WS_MAXIMIZE) {
        MaximizeWindow(window);
    }
}

void CFrameWnd::OnRealize(GtkWidget* widget) {
    const std::uint32_t style = style_.style;
    SetWindowManagerHints(gtk_widget_get_window(widget),
                          {.frame = !DrawsOwnCaption(style),
                           .resizable = (style & WS_THICKFRAME) != 0,
                           .caption = (style & WS_CAPTION) != 0 && !DrawsOwnCaption(style),
                           .closeBox = (style & WS_SYSMENU) != 0,
                           // Closing the frame ends the program, as File > Exit does: the system
                           // may always ask for it.
                           .closable = true,
                           .minimizable = (style & WS_MINIMIZEBOX) != 0,
                           .maximizeBox = (style & WS_MAXIMIZEBOX) != 0,
                           // A window created maximized must stay maximizable for the window
                           // manager to keep it so.
                           .maximizable = (style & (WS_MAXIMIZEBOX | WS_MAXIMIZE)) != 0});
}

gboolean CFrameWnd::OnFrameExtentsChanged(GtkWidget* widget, GdkEventProperty* event) {
    if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS") &&
        captionBar_ != nullptr) {
        // One title bar: where the window manager frames the window with a caption of its own,
        // whatever the hints asked, the frame draws none beside it.
        gtk_widget_set_visible(captionBar_, !ManagerDrawsCaption(gtk_widget_get_window(widget)));
    }
    return FALSE;
}

gboolean CFrameWnd::OnFirstDraw(GtkWidget*, cairo_t*) {
    // When the window first reached the screen, on the clock of the page's load time.
    TraceLine(TraceKind::kShown, std::to_string(g_get_real_time() / 1000));
    firstDraw_.reset();
    return FALSE;
}

int CFrameWnd::OnCreate(CCreateContext* context) {
    if (!OnCreateClient(context)) {
        return -1;
    }
    // Shown once the derived frame has made its status bar.
    idleMessageSource_ = CallWhenIdle<&CFrameWnd::ShowIdleMessage>(this);
    return 0;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context) {
    return context == nullptr || !context->newViewClass ||
           CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* context, unsigned id) {
    std::unique_ptr<CView> view = context->newViewClass();
    if (!view || !view->Create(this, id, context)) {
        return nullptr;
    }
    view_ = std::move(view);
    return view_.get();
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return view_ ? view_->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
    if (view_ && view_->OnCmdMsg(id, ui)) {
        return true;
    }
    if (CWnd::OnCmdMsg(id, ui)) {
        return true;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, ui);
}

void CFrameWnd::OnCommand(unsigned id) {
    if (InModalState()) {
        return;
    }
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui) || !ui.Enabled()) {
        return;
    }
    OnCmdMsg(id, nullptr);
}

bool CFrameWnd::PreTranslateMessage(GdkEvent* event) {
    if (event->type != GDK_KEY_PRESS || accelerators_ == nullptr || destroyed_) {
        return false;
    }
    GtkWidget* target = gtk_get_event_widget(event);
    if (target == nullptr || gtk_widget_get_toplevel(target) != GetSafeHwnd()) {
        return false;
    }
    // While a modal box or an open menu holds the input, the frame takes no keys.
    if (InModalState()) {
        return false;
    }
    GtkWidget* grab = gtk_grab_get_current();
    if (grab != nullptr && gtk_widget_get_toplevel(grab) != GetSafeHwnd()) {
        return false;
    }
    const auto command = MatchAccelerator(accelerators_->entries, KeyvalsOf(keymap_, event->key),
                                          ModifiersOf(event->key));
    if (!command) {
        return false;
    }
    OnCommand(*command);
    return true;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
    if (view_) {
        view_->OnInitialUpdate();
    }
    if (makeVisible) {
        ActivateFrame();
    }
}

void CFrameWnd::ActivateFrame() {
    if (GetWindow() == nullptr || destroyed_) {
        return;
    }
    // One request: a hidden window is shown (the window manager decides its focus as it maps it),
    // a shown one is raised and focused. Showing first and then asking to be activated would send
    // that request late when the show takes long, and raise the window over one the user has
    // switched to meanwhile.
    gtk_window_present(GetWindow());
    if (view_) {
        view_->OnActivateView();
    }
}

void CFrameWnd::SetMessageText(std::string_view text) {
    // Once the window is gone, so are the bar's panes.
    if (statusBar_ != nullptr && !destroyed_) {
        statusBar_->SetPaneText(0, text);
    }
}

void CFrameWnd::SetMessageText(unsigned id) {
    const StringTable& strings = AfxGetApp()->Resources().strings;
    SetMessageText(id == AFX_IDS_IDLEMESSAGE ? strings.Find(id).value_or("") : strings.Prompt(id));
}

void CFrameWnd::DetachStatusBar(CStatusBar* bar) {
    if (statusBar_ == bar) {
        statusBar_ = nullptr;
    }
}

void CFrameWnd::ShowControlBar(CStatusBar* bar, bool show) {
    // GTK lays the frame out again by itself: the view takes or gives up the space.
    bar->ShowWindow(show ? ShowCommand::Show : ShowCommand::Hide);
}

GtkWidget* CFrameWnd::GetMenuItem(unsigned id) const {
    return menu_ ? menu_->Item(id) : nullptr;
}

bool CFrameWnd::IsMenuItemEnabled(unsigned id) const {
    return menu_ != nullptr && menu_->IsItemEnabled(id);
}

void CFrameWnd::BeginModalState() {
    if (modalDepth_++ == 0 && menu_ && !destroyed_) {
        menu_->SetHeld(true);
    }
}

void CFrameWnd::EndModalState() {
    if (modalDepth_ == 0) {
        return;
    }
    if (--modalDepth_ == 0 && menu_ && !destroyed_) {
        menu_->SetHeld(false);
    }
    // Once the code that ran the modal window has gone on: it may still use the frame.
    if (modalDepth_ == 0 && closeWhenModeless_ && !closeSource_) {
        closeSource_ = CallWhenIdle<&CFrameWnd::CloseWhenModeless>(this);
    }
}

void CFrameWnd::OnClose() {
    if (destroyed_) {
        return;
    }
    if (CDocument* document = GetActiveDocument();
        document != nullptr && !document->CanCloseFrame(this)) {
        return;
    }
    DestroyWindow();
}

void CFrameWnd::CloseOverModalWindows() {
    if (destroyed_) {
        return;
    }
    if (!InModalState()) {
        OnClose();
        return;
    }
    closeWhenModeless_ = true;
    CancelModalBoxesIn(GetWindow());
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (window != GetWindow() && gtk_window_get_modal(window) &&
            gtk_widget_get_visible(GTK_WIDGET(window))) {
            gtk_window_close(window);
        }
    }
    g_list_free(windows);
}

void CFrameWnd::CloseWhenModeless() {
    closeSource_.forget();
    if (!InModalState()) {
        OnClose();
    }
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI& ui) {
    bool on = false;
    if (keymap_ != nullptr) {
        switch (ui.ID()) {
        case ID_INDICATOR_CAPS:
            on = gdk_keymap_get_caps_lock_state(keymap_);
            break;
        case ID_INDICATOR_NUM:
            on = gdk_keymap_get_num_lock_state(keymap_);
            break;
        case ID_INDICATOR_SCRL:
            on = gdk_keymap_get_scroll_lock_state(keymap_);
            break;
        default:
            break;
        }
    }
    ui.Enable(on);
}

bool CFrameWnd::QueryMenuCommand(CCmdUI& ui) {
    return OnCmdMsg(ui.ID(), &ui);
}

void CFrameWnd::OnMenuCommand(unsigned id) {
    OnCommand(id);
}

void CFrameWnd::OnMenuSelect(unsigned id) {
    if (id == 0) {
        SetMessageText(std::string_view());
    } else {
        SetMessageText(id);
    }
}

void CFrameWnd::OnMenuClosed() {
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

gboolean CFrameWnd::OnDeleteEvent(GtkWidget*, GdkEvent*) {
    OnClose();
    return TRUE; // the frame destroys itself when it may close
}

void CFrameWnd::OnDestroy(GtkWidget*) {
    destroyed_ = true;
    decoration_.reset();
    clientBox_ = nullptr;
    captionBar_ = nullptr;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->GetMainWnd() == this) {
        app->OnMainWindowDestroyed();
    }
}

void CFrameWnd::OnKeymapChanged(GdkKeymap*) {
    if (statusBar_ != nullptr && !destroyed_) {
        statusBar_->UpdateIndicators();
    }
}

void CFrameWnd::ShowIdleMessage() {
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

} // namespace marrowbay
