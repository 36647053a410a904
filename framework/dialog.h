// SPDX-License-Identifier: MIT

#pragma once

// Dialogs from a template of the resources: a modal box (framework/modal_box_host.h) whose
// controls sit at the pixel places their dialog units give in the template's font, run modally
// over its owner.

#include "framework/dialog_template.h"
#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/wnd.h"

#include <gtk/gtk.h>
#include <vector>

namespace marrowbay {

class CDialog : public CWnd {
  public:
    // parent nullptr: the application's main window owns the dialog.
    explicit CDialog(unsigned templateId, CWnd* parent = nullptr);

    // Creates the dialog, runs it until it ends and destroys it: IDOK, IDCANCEL or what
    // EndDialog was given; -1 when the template is missing or the dialog could not be made.
    int DoModal();
    void EndDialog(int result);

  protected:
    // Called once the controls exist, before the dialog shows.
    virtual bool OnInitDialog();
    // The OK button (and Enter, since OK is the default button).
    virtual void OnOK();
    // Escape, the close box, a Cancel button.
    virtual void OnCancel();

  private:
    bool CreateFromTemplate(const DialogTemplate& dialogTemplate, GtkWindow* owner);
    GtkWidget* CreateControl(const DialogControl& control, const PangoFontDescription* font);

    void OnButtonClicked(GtkButton* button);
    void OnDestroy(GtkWidget*);

    unsigned templateId_;
    CWnd* parent_;
    DialogBaseUnits baseUnits_;
    GObjectPtr<GtkCssProvider> buttonCss_;
    std::vector<GtkWidget*> controls_;            // owned by the dialog
    OwnedPtr<GMainLoop, g_main_loop_unref> loop_; // the modal loop while it runs
    std::vector<SignalConnection> signals_;       // of the dialog and its buttons, while it runs
    int result_ = -1;
    bool ended_ = false;
};

} // namespace marrowbay
