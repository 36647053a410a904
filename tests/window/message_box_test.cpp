// SPDX-License-Identifier: MIT
// The shell's message box fits the screen whatever its text: the program started with a file of a
// 10,000-character path that does not exist reports it in a box no larger than the screen's work
// area, and a real click on its OK button answers it.

#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

// What the test sees of each box that comes up while start-up runs, and the click it gives it.
struct Watch {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    GtkWidget* box = nullptr;
    GdkRectangle frame{};    // the box with the window manager's frame
    GdkRectangle ok{};       // the OK button, on the screen
    GdkRectangle workArea{}; // of the box's monitor
    GdkRectangle monitor{};  // the whole monitor
    int boxes = 0;
    bool clicked = false;
};

// Runs inside the box's own loop: once the window manager has given the box the focus, measures
// it and clicks its OK button.
gboolean LookAtBox(gpointer data) {
    auto& watch = *static_cast<Watch*>(data);
    GtkWidget* box = GTK_WIDGET(ShownDialog());
    if (box == nullptr || box == watch.box) {
        if (box != nullptr && std::chrono::steady_clock::now() - watch.started > kPatience) {
            // The click missed: end the box so the test can report it.
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        }
        return G_SOURCE_CONTINUE;
    }
    if (FocusedWindow() != XWindowOf(box)) {
        return G_SOURCE_CONTINUE;
    }
    GdkWindow* window = gtk_widget_get_window(box);
    gdk_window_get_frame_extents(window, &watch.frame);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(window), window);
    gdk_monitor_get_workarea(monitor, &watch.workArea);
    gdk_monitor_get_geometry(monitor, &watch.monitor);
    // Framed, the box is moved until its frame is centred on the work area: OK is clicked where
    // the box ends up (or, should it never get there, where it is once the test's patience ends).
    const bool framed = watch.frame.height > gdk_window_get_height(window);
    if (!(framed && CentredOn(watch.frame, watch.workArea)) &&
        std::chrono::steady_clock::now() - watch.started < kPatience) {
        return G_SOURCE_CONTINUE;
    }
    watch.box = box;
    ++watch.boxes;
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (ok == nullptr) {
        return G_SOURCE_CONTINUE;
    }
    const auto [x, y] = ScreenCenter(ok);
    watch.ok = {x - gtk_widget_get_allocated_width(ok) / 2,
                y - gtk_widget_get_allocated_height(ok) / 2, gtk_widget_get_allocated_width(ok),
                gtk_widget_get_allocated_height(ok)};
    watch.clicked =
        Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    return G_SOURCE_CONTINUE;
}

bool Inside(const GdkRectangle& inner, const GdkRectangle& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(MessageBox, OverlongPathIsReportedInABoxThatFitsTheScreenAndOKAnswersIt) {
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    ASSERT_TRUE(InitDisplay());

    // 10,000 characters: folders of 99 letters each, none of which exists.
    const char* tmp = std::getenv("MARROWBAY_TEST_TMP");
    ASSERT_NE(tmp, nullptr);
    std::string path = fs::path(tmp).string();
    for (char letter = 'a'; path.size() + 100 <= 10'000;
         letter = letter == 'z' ? 'a' : letter + 1) {
        path += '/' + std::string(99, letter);
    }
    path += '/' + std::string(10'000 - path.size() - 1, 'q');
    ASSERT_EQ(path.size(), 10'000u);
    ASSERT_FALSE(fs::exists(fs::path(tmp) / std::string(99, 'a')));

    CMarrowbayApp app;
    std::string name = "marrowbay";
    std::string embedding = "-Embedding";
    char* argv[] = {name.data(), path.data(), embedding.data(), nullptr};
    app.SetCommandLine(3, argv);
    Watch watch;
    const guint source = g_timeout_add(50, LookAtBox, &watch);
    // The open fails: start-up reports it and ends.
    EXPECT_FALSE(app.InitInstance());
    g_source_remove(source);

    ASSERT_EQ(watch.boxes, 1);
    EXPECT_TRUE(watch.clicked);
    EXPECT_LT(std::chrono::steady_clock::now() - watch.started, kPatience) << "OK was not hit";
    EXPECT_TRUE(CentredOn(watch.frame, watch.workArea))
        << Describe(watch.frame) << " in " << Describe(watch.workArea);
    EXPECT_TRUE(Inside(watch.frame, watch.workArea))
        << Describe(watch.frame) << " in " << Describe(watch.workArea);
    EXPECT_TRUE(Inside(watch.ok, watch.monitor))
        << watch.ok.x << "," << watch.ok.y << " " << watch.ok.width << "x" << watch.ok.height;
    EXPECT_EQ(app.GetMainWnd(), nullptr);
}

} // namespace
} // namespace marrowbay::testing
