// SPDX-License-Identifier: MIT
// What the engine really draws: every sprite's picture is served and shows in its box on the
// screen. With MARROWBAY_SCREENSHOT_DIR set, the screenshots are kept there to look at.

#include "framework/gobject_ptr.h"
#include "tests/support/game_page.h"
#include "tests/support/param_name.h"

#include <cstdlib>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

const std::vector<std::string> kSprites = {
    "Layer0", "Layer1", "Layer2",  "Layer3",  "Layer4",     "Layer5",     "Layer6",    "Layer7",
    "Layer8", "Layer9", "Layer10", "Layer11", "Layeraward", "Layerdino1", "Layerdino2"};

std::string ShotFolder() {
    for (const char* name : {"MARROWBAY_SCREENSHOT_DIR", "MARROWBAY_TEST_TMP"}) {
        if (const char* dir = std::getenv(name); dir && *dir) {
            return dir;
        }
    }
    return g_get_tmp_dir();
}

GObjectPtr<GdkPixbuf> Shoot(GamePage& page, const std::string& name) {
    const std::string path = ShotFolder() + "/" + name + ".png";
    if (!page.Screenshot(path)) {
        return nullptr;
    }
    GErrorOut error;
    auto pixbuf = adopt(gdk_pixbuf_new_from_file(path.c_str(), error));
    EXPECT_TRUE(pixbuf) << path << ": " << error.message();
    return pixbuf;
}

// The share of a box's pixels that differ between two screenshots.
double ChangedShare(GdkPixbuf* a, GdkPixbuf* b, const Box& box) {
    const int width = gdk_pixbuf_get_width(a);
    const int height = gdk_pixbuf_get_height(a);
    const int channels = gdk_pixbuf_get_n_channels(a);
    const int stride = gdk_pixbuf_get_rowstride(a);
    const guchar* pa = gdk_pixbuf_read_pixels(a);
    const guchar* pb = gdk_pixbuf_read_pixels(b);
    int changed = 0;
    int total = 0;
    for (int y = box.top; y < box.top + box.height && y < height; ++y) {
        for (int x = box.left; x < box.left + box.width && x < width; ++x) {
            const int at = y * stride + x * channels;
            ++total;
            if (pa[at] != pb[at] || pa[at + 1] != pb[at + 1] || pa[at + 2] != pb[at + 2]) {
                ++changed;
            }
        }
    }
    return total ? static_cast<double>(changed) / total : 0.0;
}

struct LayoutCase {
    std::string name;
    Level level;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, EverySpritesPictureIsServedAndDrawnInItsBox) {
    GamePage page(GetParam().level);
    // Each picture the sprites name loads as an image through the res scheme.
    ASSERT_TRUE(page.WaitUntil("(function () {"
                               " window.__pictures = window.__pictures || Array.prototype.map.call("
                               "  document.querySelectorAll('div[id^=Layer]'), function (e) {"
                               "   var i = new Image(); i.src = "
                               "e.style.backgroundImage.replace(/^url\\(\"?|\"?\\)$/g, '');"
                               "   return i; });"
                               " return window.__pictures.every(function (i) { return i.complete "
                               "&& i.naturalWidth > 0; });"
                               "})()"));
    page.Spin(1000);
    auto shown = Shoot(page, GetParam().name);
    for (const auto& id : kSprites) {
        page.Run("document.getElementById('" + id + "').style.visibility = 'hidden'");
    }
    page.Spin(500);
    auto hidden = Shoot(page, GetParam().name + "-without-sprites");
    ASSERT_TRUE(shown && hidden);
    for (const auto& id : kSprites) {
        // A picture covers a good part of its box; an empty box (a picture not found) none.
        EXPECT_GT(ChangedShare(shown.get(), hidden.get(), page.BoxOf(id)), 0.1) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPages, Layout,
                         ::testing::Values(LayoutCase{"level1", Level::One},
                                           LayoutCase{"level2", Level::Two}),
                         ParamName{});

} // namespace
} // namespace marrowbay::testing
