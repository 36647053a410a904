// SPDX-License-Identifier: MIT
// The about box, opened from Help with the mouse: its texts and icon where dialog template 100
// puts them in the dialog font's units, centred on the main window, closed by Enter, Escape, OK
// and the close box, and holding back every key and click from the page while it is open.

#include "framework/command_ids.h"
#include "framework/dialog_template.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/main_frame.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

constexpr char kTitle[] = "About Marrowbay";

constexpr char kInputLogPage[] = R"html(<html><body style="margin:0">
<div style="position:absolute; left:0; top:0; width:3000px; height:3000px"></div>
<script>
window.inputLog = [];
document.addEventListener('keydown', e => inputLog.push('down:' + e.keyCode));
document.addEventListener('keypress', e => inputLog.push('press:' + e.charCode));
document.addEventListener('mousedown', e => inputLog.push('mousedown:' + e.button));
</script></body></html>)html";

// The about box among the program's windows; nullptr when it is not there.
GtkWindow* FindAboutBox() {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* title = gtk_window_get_title(window);
        if (title != nullptr && std::string(title) == kTitle) {
            found = window;
        }
    }
    g_list_free(windows);
    return found;
}

std::vector<GtkWidget*> ChildrenOf(GtkWidget* container) {
    std::vector<GtkWidget*> children;
    GList* list = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* item = list; item != nullptr; item = item->next) {
        children.push_back(GTK_WIDGET(item->data));
    }
    g_list_free(list);
    return children;
}

// The layout of the dialog's controls: the GtkFixed in its content area.
GtkWidget* ControlLayout(GtkWindow* dialog) {
    for (GtkWidget* child : ChildrenOf(gtk_dialog_get_content_area(GTK_DIALOG(dialog)))) {
        if (GTK_IS_FIXED(child)) {
            return child;
        }
    }
    return nullptr;
}

// Dialog base units measured here, from the font the static text really shows.
DialogBaseUnits UnitsOfLabelFont(GtkWidget* label) {
    auto layout = adopt(gtk_widget_create_pango_layout(label, nullptr));
    pango_layout_set_attributes(layout.get(), gtk_label_get_attributes(GTK_LABEL(label)));
    const std::string sample(kAverageWidthSample);
    pango_layout_set_text(layout.get(), sample.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return BaseUnitsFromSample(width, height);
}

GdkRectangle FrameOf(GtkWidget* window) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(gtk_widget_get_window(window), &frame);
    return frame;
}

class AboutBox : public AppFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(ShowPage(WebView(), kInputLogPage, kFixtureBase)); }

    static std::string InputLog() {
        return RunScript(WebView(), "return inputLog.join(' ');").value_or("(no page)");
    }

    // Chooses Help > About with the mouse. The about box runs its own modal loop inside that
    // click, so whileOpen runs from within it, once the box shows; it must close the box. True
    // when the box showed and is gone again.
    static bool WithAboutBoxOpen(const std::function<void(GtkWindow*)>& whileOpen) {
        struct Watch {
            const std::function<void(GtkWindow*)>& whileOpen;
            bool ran = false;
            guint poll = 0;
            guint failsafe = 0;
        } watch{whileOpen};
        watch.poll = g_timeout_add(
            20,
            [](gpointer data) -> gboolean {
                auto* w = static_cast<Watch*>(data);
                GtkWindow* box = FindAboutBox();
                if (box == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(box))) {
                    return G_SOURCE_CONTINUE;
                }
                w->poll = 0;
                w->ran = true;
                // Should the box stay open, it is closed here, so that the test goes on.
                w->failsafe = g_timeout_add(
                    static_cast<guint>(kPatience.count()),
                    [](gpointer watchData) -> gboolean {
                        static_cast<Watch*>(watchData)->failsafe = 0;
                        if (GtkWindow* stuck = FindAboutBox()) {
                            ADD_FAILURE() << "the about box did not close";
                            gtk_widget_destroy(GTK_WIDGET(stuck));
                        }
                        return G_SOURCE_REMOVE;
                    },
                    w);
                w->whileOpen(box);
                return G_SOURCE_REMOVE;
            },
            &watch);

        GtkWidget* item = frame_->GetMenuItem(ID_APP_ABOUT);
        GtkWidget* popup = gtk_widget_get_parent(item);
        bool closed = false;
        if (!TypeKeysX11(window_, {})) {
            ADD_FAILURE() << "cannot focus the main window";
        } else if (!MouseTo(gtk_menu_get_attach_widget(GTK_MENU(popup))) ||
                   !Xdotool({"click", "1"})) {
            ADD_FAILURE() << "cannot click Help";
        } else if (!WaitUntil([&] { return gtk_widget_get_mapped(popup); }, kOnMainLoop)) {
            ADD_FAILURE() << "the Help menu did not open";
        } else if (!MouseTo(item) || !Xdotool({"click", "1"})) {
            ADD_FAILURE() << "cannot click About";
        } else if (!WaitUntil([&] { return watch.ran; }, kOnMainLoop)) {
            ADD_FAILURE() << "no about box";
        } else {
            closed = WaitUntil([&] { return !FindAboutBox(); }, kOnMainLoop);
        }
        for (guint source : {watch.poll, watch.failsafe}) {
            if (source != 0) {
                g_source_remove(source);
            }
        }
        return closed;
    }
};

TEST_F(AboutBox, ShowsItsTextsAndIconWhereTheTemplatePutsThemCentredOnTheMainWindow) {
    const DialogTemplate& about = *ProgramResources().FindDialog(IDD_ABOUTBOX);
    const bool closed = WithAboutBoxOpen([&](GtkWindow* box) {
        EXPECT_TRUE(gtk_window_get_modal(box));
        EXPECT_EQ(gtk_window_get_transient_for(box), frame_->GetWindow());
        EXPECT_FALSE(gtk_window_get_resizable(box));

        GtkWidget* layout = ControlLayout(box);
        ASSERT_NE(layout, nullptr);
        const std::vector<GtkWidget*> controls = ChildrenOf(layout);
        ASSERT_EQ(controls.size(), 4u);
        ASSERT_TRUE(GTK_IS_IMAGE(controls[0]));
        ASSERT_TRUE(GTK_IS_LABEL(controls[1]));
        ASSERT_TRUE(GTK_IS_LABEL(controls[2]));
        ASSERT_TRUE(GTK_IS_BUTTON(controls[3]));
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(controls[1])), "Marrowbay Version 1.0");
        const std::string maker = gtk_label_get_text(GTK_LABEL(controls[2]));
        EXPECT_NE(maker.find("Marrowbay Studio"), std::string::npos) << maker;
        EXPECT_NE(maker.find("www.marrowbay.example"), std::string::npos) << maker;
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(controls[3])), "OK");

        // In the font's units: a sans-serif face at 8 points gives units of a sane size.
        const DialogBaseUnits units = UnitsOfLabelFont(controls[1]);
        EXPECT_GE(units.cx, 4);
        EXPECT_LE(units.cx, 9);
        EXPECT_GE(units.cy, 9);
        EXPECT_LE(units.cy, 18);
        EXPECT_EQ(UnitsOfLabelFont(controls[2]), units);

        // A text wider than its place in the face found here (not the template's own) widens
        // its control, and the box with it, just enough to show it whole; otherwise every control
        // and the box are as the template makes them.
        const auto textWidth = [](GtkWidget* label) {
            int width = 0;
            pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &width, nullptr);
            return width;
        };
        const PixelRect size = MapDialogRect(about.rect, units);
        int neededWidth = size.width;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (GTK_IS_LABEL(controls[i])) {
                const PixelRect place = MapDialogRect(about.controls[i].rect, units);
                neededWidth = std::max(neededWidth, place.x + textWidth(controls[i]));
            }
        }
        GtkAllocation client;
        gtk_widget_get_allocation(layout, &client);
        EXPECT_EQ(client.width, neededWidth);
        EXPECT_EQ(client.height, size.height);
        GtkAllocation boxAllocation;
        gtk_widget_get_allocation(GTK_WIDGET(box), &boxAllocation);
        EXPECT_EQ(boxAllocation.width, client.width) << "the dialog is more than its controls";
        EXPECT_EQ(boxAllocation.height, client.height) << "the dialog is more than its controls";

        for (std::size_t i = 0; i < controls.size(); ++i) {
            const PixelRect place = MapDialogRect(about.controls[i].rect, units);
            GtkAllocation allocation;
            gtk_widget_get_allocation(controls[i], &allocation);
            EXPECT_EQ(allocation.x - client.x, place.x) << "control " << i;
            EXPECT_EQ(allocation.y - client.y, place.y) << "control " << i;
            if (i == 0) {
                // The icon at its own size, 32 x 32, whatever the template's 20 x 20 units.
                GdkPixbuf* icon = gtk_image_get_pixbuf(GTK_IMAGE(controls[0]));
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
                EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);
                EXPECT_EQ(allocation.width, 32);
                EXPECT_EQ(allocation.height, 32);
            } else if (GTK_IS_LABEL(controls[i])) {
                // Each text shows whole, as it would without being cut.
                EXPECT_EQ(allocation.width, std::max(place.width, textWidth(controls[i])))
                    << gtk_label_get_text(GTK_LABEL(controls[i]));
                EXPECT_EQ(allocation.height, place.height) << "control " << i;
            } else {
                EXPECT_EQ(allocation.width, place.width) << "control " << i;
                EXPECT_EQ(allocation.height, place.height) << "control " << i;
            }
        }

        // OK is the default button and has the focus.
        EXPECT_TRUE(gtk_widget_has_default(controls[3]));
        EXPECT_EQ(gtk_window_get_focus(box), controls[3]);

        // Centred on the main window.
        const GdkRectangle boxFrame = FrameOf(GTK_WIDGET(box));
        const GdkRectangle mainFrame = FrameOf(frame_->GetSafeHwnd());
        EXPECT_TRUE(CentredOn(boxFrame, mainFrame))
            << "the box " << Describe(boxFrame) << " on the main window " << Describe(mainFrame);

        EXPECT_TRUE(TypeKeysX11(XWindowOf(GTK_WIDGET(box)), {"Return"}));
        Settle();
    });
    EXPECT_TRUE(closed);
}

TEST_F(AboutBox, HoldsBackKeysAndClicksAndCtrlNWhileOpen) {
    const bool closed = WithAboutBoxOpen([](GtkWindow* box) {
        GtkWidget* view = frame_->GetActiveView()->GetSafeHwnd();
        GtkAllocation allocation;
        gtk_widget_get_allocation(view, &allocation);
        const auto [x, y] = ScreenCenter(view);
        // Keys typed into the main window, and a click on the page beside the box.
        EXPECT_TRUE(TypeKeysX11(window_, {"d", "w", "Left", "ctrl+n"}));
        EXPECT_TRUE(Xdotool({"mousemove", "--sync", std::to_string(x - allocation.width / 2 + 20),
                             std::to_string(y), "click", "1"}));
        Settle();
        EXPECT_EQ(FindAboutBox(), box);
        EXPECT_EQ(InputLog(), "");
        EXPECT_STREQ(webkit_web_view_get_uri(WebView()), kFixtureBase);

        EXPECT_TRUE(TypeKeysX11(XWindowOf(GTK_WIDGET(box)), {"Escape"}));
        Settle();
    });
    ASSERT_TRUE(closed);
    // Closed, the page has the keys again.
    ASSERT_TRUE(TypeKeysX11(window_, {"x"}));
    EXPECT_TRUE(WaitUntil([] { return InputLog() == "down:88 press:120"; }, kOnMainLoop))
        << InputLog();
    EXPECT_STREQ(webkit_web_view_get_uri(WebView()), kFixtureBase);
}

TEST_F(AboutBox, EnterEscapeAndOkEachCloseIt) {
    const struct {
        const char* way;
        std::function<bool(GtkWindow*)> close;
    } ways[] = {
        {"Enter",
         [](GtkWindow* box) { return TypeKeysX11(XWindowOf(GTK_WIDGET(box)), {"Return"}); }},
        {"Escape",
         [](GtkWindow* box) { return TypeKeysX11(XWindowOf(GTK_WIDGET(box)), {"Escape"}); }},
        {"OK",
         [](GtkWindow* box) {
             GtkWidget* ok = ChildrenOf(ControlLayout(box)).back();
             return MouseTo(ok) && Xdotool({"click", "1"});
         }},
    };
    for (const auto& way : ways) {
        const bool closed = WithAboutBoxOpen([&](GtkWindow* box) {
            EXPECT_TRUE(way.close(box)) << way.way;
            Settle();
        });
        EXPECT_TRUE(closed) << way.way;
    }
}

// Once the window manager frames new windows. A window mapped while it is still starting can go
// unmanaged, so it is asked with small probe windows until one gets its frame.
bool FramesNewWindows() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(probe), 50, 50);
        gtk_widget_show(probe);
        const auto retry = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool framed = false;
        while (!framed && std::chrono::steady_clock::now() < retry) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(10'000);
            GtkAllocation client;
            gtk_widget_get_allocation(probe, &client);
            framed = FrameOf(probe).height > client.height;
        }
        gtk_widget_destroy(probe);
        if (framed) {
            return true;
        }
    }
    return false;
}

// A window manager draws the close box.
class AboutBoxWithWindowManager : public AboutBox {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
        ASSERT_TRUE(FramesNewWindows());
        AboutBox::SetUpTestSuite();
        // Managed by the window manager (the main window draws its own caption, so the manager
        // says only that it adds none) and ready to take the focus.
        ASSERT_TRUE(WaitUntil(
            [] {
                return PropertyNumbers(window_, "_NET_FRAME_EXTENTS").size() == 4 &&
                       TypeKeysX11(window_, {});
            },
            kOnMainLoop));
    }
    static void TearDownTestSuite() {
        AboutBox::TearDownTestSuite();
        windowManager_.reset();
    }
};

TEST_F(AboutBoxWithWindowManager, TheCloseBoxClosesIt) {
    const bool closed = WithAboutBoxOpen([](GtkWindow* box) {
        // The close box: the right-most button of the caption bar, as square as the bar is high.
        // Framed, the box is moved until its frame is centred on the main window; a click before
        // it has got there would land beside the button.
        GdkRectangle frame{};
        const bool settled = WaitUntil(
            [&] {
                frame = FrameOf(GTK_WIDGET(box));
                GtkAllocation client;
                gtk_widget_get_allocation(GTK_WIDGET(box), &client);
                return frame.height > client.height &&
                       CentredOn(frame, FrameOf(frame_->GetSafeHwnd()));
            },
            kOnMainLoop);
        ASSERT_TRUE(settled) << "the box's frame " << Describe(frame)
                             << " is not framed and centred on the main window "
                             << Describe(FrameOf(frame_->GetSafeHwnd()));
        int clientY = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(box)), nullptr, &clientY);
        const int captionHeight = clientY - frame.y;
        const int x = frame.x + frame.width - 1 - captionHeight / 2;
        const int y = frame.y + captionHeight / 2;
        EXPECT_TRUE(
            Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}));
        Settle();
    });
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace marrowbay::testing
