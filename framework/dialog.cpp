// SPDX-License-Identifier: MIT

#include "framework/dialog.h"

#include "framework/crisp_image.h"
#include "framework/frame_wnd.h"
#include "framework/menu_template.h"
#include "framework/modal_box_host.h"
#include "framework/resource_images.h"
#include "framework/win_app.h"

#include <cmath>
#include <optional>
#include <string>

namespace marrowbay {

namespace {

// Key under which CreateControl stores a button's control id on the widget, for OnButtonClicked to
// read back.
constexpr char kControlIdKey[] = "marrowbay-control-id";

// Controls are as small as their template makes them: the theme's button padding and minimum
// height would otherwise push a 14-unit button past its place.
constexpr char kButtonCss[] = "button { padding: 0px 2px; min-height: 0px; min-width: 0px; }";

using FontPtr = OwnedPtr<PangoFontDescription, pango_font_description_free>;
using AttrListPtr = OwnedPtr<PangoAttrList, pango_attr_list_unref>;

std::vector<std::string> InstalledFamilies(GtkWidget* widget) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_context_list_families(gtk_widget_get_pango_context(widget), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(pango_font_family_get_name(families[i]));
    }
    // Pango allocates the array for the caller, but the families in it belong to Pango, so the
    // array alone is freed. The names have been copied by then.
    g_free(families);
    return names;
}

// The template's font: its face when installed, otherwise a sans-serif face; its points turned
// into whole pixels at the screen's resolution, as the dialog font is on the original platform.
FontPtr DialogFont(GtkWidget* dialog, const DialogTemplate& dialogTemplate) {
    const std::vector<std::string> installed = InstalledFamilies(dialog);
    // These views point into the strings of installed, which must stay alive and unchanged while
    // names is in use.
    const std::vector<std::string_view> names(installed.begin(), installed.end());
    const std::string face(ChooseDialogFace(dialogTemplate.fontFace, names));
    double resolution = gdk_screen_get_resolution(gtk_widget_get_screen(dialog));
    // GDK reports -1 when no resolution is set for the screen; 96 dots per inch then stands in.
    if (resolution <= 0) {
        resolution = 96;
    }
    FontPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), face.c_str());
    // An absolute size keeps Pango from applying the resolution a second time. At 96 dots per
    // inch, 8 points give 10.67, rounded to 11 pixels, which PANGO_SCALE turns into Pango units.
    pango_font_description_set_absolute_size(
        font.get(),
        FontPixelSize(dialogTemplate.fontPoints, static_cast<int>(std::lround(resolution))) *
            PANGO_SCALE);
    return font;
}

// Lays out the sample alphabet in the dialog font without drawing it. Its pixel width and height
// give the base units that scale each rectangle of the template, so this must use the same font as
// the controls.
DialogBaseUnits MeasureBaseUnits(GtkWidget* dialog, const PangoFontDescription* font) {
    auto layout = adopt(pango_layout_new(gtk_widget_get_pango_context(dialog)));
    pango_layout_set_font_description(layout.get(), font);
    const std::string sample(kAverageWidthSample);
    pango_layout_set_text(layout.get(), sample.c_str(), static_cast<int>(sample.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return BaseUnitsFromSample(width, height);
}

void SetLabelFont(GtkWidget* label, const PangoFontDescription* font) {
    // The check also covers a null pointer, which a button without a child would give.
    if (!GTK_IS_LABEL(label)) {
        return;
    }
    AttrListPtr attributes(pango_attr_list_new());
    // The list takes ownership of the new attribute, and the label takes its own reference to the
    // list, so releasing the local reference on return is right.
    pango_attr_list_insert(attributes.get(), pango_attr_font_desc_new(font));
    gtk_label_set_attributes(GTK_LABEL(label), attributes.get());
}

} // namespace

CDialog::CDialog(unsigned templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

int CDialog::DoModal() {
    CWinApp* app = AfxGetApp();
    const DialogTemplate* dialogTemplate =
        app != nullptr ? app->Resources().FindDialog(templateId_) : nullptr;
    if (dialogTemplate == nullptr) {
        return -1;
    }
    CWnd* owner = parent_ != nullptr ? parent_ : app->GetMainWnd();
    GtkWidget* ownerWidget = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    GtkWindow* ownerWindow =
        ownerWidget != nullptr && GTK_IS_WINDOW(ownerWidget) ? GTK_WINDOW(ownerWidget) : nullptr;

    const ModalScope modal;
    result_ = -1;
    ended_ = false;
    if (!CreateFromTemplate(*dialogTemplate, ownerWindow)) {
        return -1;
    }
    GtkWidget* dialog = GetSafeHwnd();
    if (OnInitDialog()) {
        // The first control that takes the focus by tabbing starts with it.
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (dialogTemplate->controls[i].style.tabStop &&
                gtk_widget_get_can_focus(controls_[i])) {
                gtk_widget_grab_focus(controls_[i]);
                break;
            }
        }
    }
    if (!ended_) {
        gtk_widget_show(dialog);
        loop_.reset(g_main_loop_new(nullptr, FALSE));
        g_main_loop_run(loop_.get());
        loop_.reset();
    }
    // Destroyed from here, the dialog does not end as cancelled.
    signals_.clear();
    DestroyWindow();
    controls_.clear();
    return result_;
}

// Can be called before the loop exists, in which case ended_ carries the request to DoModal. The
// window still exists on return, and a later call replaces the result.
void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (loop_ && g_main_loop_is_running(loop_.get())) {
        g_main_loop_quit(loop_.get());
    }
}

bool CDialog::OnInitDialog() {
    return true;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, GtkWindow* owner) {
    controls_.clear();
    // The font and its units are measured on a widget of the screen the box shows on.
    const GObjectPtr<GtkWidget> probe = adoptSink(gtk_label_new(nullptr));
    const FontPtr font = DialogFont(probe.get(), dialogTemplate);
    baseUnits_ = MeasureBaseUnits(probe.get(), font.get());
    const PixelRect client = MapDialogRect(dialogTemplate.rect, baseUnits_);
    std::optional<GdkPoint> place;
    if (dialogTemplate.rect.x != 0 || dialogTemplate.rect.y != 0) {
        place = GdkPoint{client.x, client.y};
    }
    const ModalBox box = CreateModalBox(owner,
                                        {.title = std::string(dialogTemplate.title),
                                         .caption = dialogTemplate.style.caption,
                                         .closeBox = dialogTemplate.style.systemMenu,
                                         .place = place},
                                        [this] { OnCancel(); });
    if (box.top == nullptr) {
        return false;
    }
    Attach(box.top);
    signals_.push_back(Connect<&CDialog::OnDestroy>(box.top, "destroy", this));
    buttonCss_ = adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(buttonCss_.get(), kButtonCss, -1, nullptr);

    gtk_container_set_border_width(GTK_CONTAINER(box.content), 0);
    gtk_box_set_spacing(GTK_BOX(box.content), 0);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, client.width, client.height);
    gtk_box_pack_start(GTK_BOX(box.content), fixed, FALSE, FALSE, 0);

    for (const DialogControl& control : dialogTemplate.controls) {
        GtkWidget* widget = CreateControl(control, font.get());
        const PixelRect at = MapDialogRect(control.rect, baseUnits_);
        gtk_fixed_put(GTK_FIXED(fixed), widget, at.x, at.y);
        if (control.style.visible) {
            gtk_widget_show(widget);
        }
        if (control.style.defaultButton) {
            SetModalBoxDefault(box, widget);
        }
        controls_.push_back(widget);
    }
    gtk_widget_show(fixed);
    return true;
}

GtkWidget* CDialog::CreateControl(const DialogControl& control, const PangoFontDescription* font) {
    const PixelRect place = MapDialogRect(control.rect, baseUnits_);
    const std::string text(control.text);
    GtkWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::StaticIcon: {
        const auto icon = LoadIconImage(control.imageId);
        widget = icon ? NewCrispImage(icon.get()) : gtk_image_new();
        if (!control.style.realSizeImage) {
            gtk_widget_set_size_request(widget, place.width, place.height);
        }
        break;
    }
    case ControlKind::StaticText:
        if (control.style.noPrefix) {
            widget = gtk_label_new(text.c_str());
        } else {
            widget = gtk_label_new(nullptr);
            gtk_label_set_text_with_mnemonic(GTK_LABEL(widget),
                                             SplitMenuText(control.text).mnemonicLabel.c_str());
        }
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
        SetLabelFont(widget, font);
        gtk_widget_set_size_request(widget, place.width, place.height);
        break;
    case ControlKind::PushButton:
        widget = gtk_button_new_with_mnemonic(SplitMenuText(control.text).mnemonicLabel.c_str());
        SetLabelFont(gtk_bin_get_child(GTK_BIN(widget)), font);
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                       GTK_STYLE_PROVIDER(buttonCss_.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_widget_set_size_request(widget, place.width, place.height);
        gtk_widget_set_can_focus(widget, control.style.tabStop);
        g_object_set_data(G_OBJECT(widget), kControlIdKey, GINT_TO_POINTER(control.id));
        signals_.push_back(Connect<&CDialog::OnButtonClicked>(widget, "clicked", this));
        break;
    }
    return widget;
}

void CDialog::OnButtonClicked(GtkButton* button) {
    switch (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), kControlIdKey))) {
    case IDOK:
        OnOK();
        break;
    case IDCANCEL:
        OnCancel();
        break;
    default:
        break;
    }
}

void CDialog::OnDestroy(GtkWidget*) {
    // Destroyed from outside (with its owner): the run ends as cancelled.
    if (!ended_) {
        EndDialog(IDCANCEL);
    }
}

} // namespace marrowbay
