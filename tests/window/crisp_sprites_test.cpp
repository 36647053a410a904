// SPDX-License-Identifier: MIT
// The real program on a screen of scale 2 (GDK_SCALE=2 on a 2048x1536 screen): every page is
// drawn at twice its size, and a sprite must be drawn as its picture scaled by nearest neighbour,
// each picture pixel a sharp 2x2 block of the picture's own colour, as pixel art scales; a
// smoothed sprite blends every edge into colours of neither side. Judged from a capture of the
// whole screen, against the dog's picture as the pages store it, decoded with giflib. The same
// holds for the splash picture the program draws over its main window.

#include "pages/stored_pictures.h"
#include "resources/program_art_files.h"
#include "tests/support/program_session.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

constexpr int kScale = 2;
// The dog's box on the page (its sprite's element is 35 by 35 CSS pixels).
constexpr int kBoxSide = 35;

using Rgb = std::array<std::uint8_t, 3>;

// One frame of a picture: its colours, nullopt where it is transparent.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::optional<Rgb>> pixels;
    const std::optional<Rgb>& At(int x, int y) const { return pixels[y * width + x]; }
};

std::vector<Frame> DecodeFrames(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
        return {};
    }
    std::vector<Frame> frames;
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
    } else {
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const ColorMapObject* map =
                image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            Frame frame{image.ImageDesc.Width, image.ImageDesc.Height, {}};
            for (int p = 0; p < frame.width * frame.height; ++p) {
                const int index = image.RasterBits[p];
                if (index == control.TransparentColor || map == nullptr ||
                    index >= map->ColorCount) {
                    frame.pixels.emplace_back();
                } else {
                    const GifColorType& c = map->Colors[index];
                    frame.pixels.emplace_back(Rgb{c.Red, c.Green, c.Blue});
                }
            }
            frames.push_back(std::move(frame));
        }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// The application icon as the program stores it (its largest image), read by gdk-pixbuf's own
// ICO decoder: its colours, and the set of them.
Frame DecodeIcon(std::set<Rgb>& colours) {
    const std::string path =
        Environment("MARROWBAY_SOURCE_DIR") + "/resources/" + std::string(kIconFile);
    GError* error = nullptr;
    GdkPixbuf* decoded = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (decoded == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << (error ? error->message : "");
        g_clear_error(&error);
        return {};
    }
    const std::unique_ptr<GdkPixbuf, void (*)(gpointer)> icon(
        gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0), g_object_unref);
    g_object_unref(decoded);
    Frame frame{gdk_pixbuf_get_width(icon.get()), gdk_pixbuf_get_height(icon.get()), {}};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const guint8* p = gdk_pixbuf_read_pixels(icon.get()) +
                              y * gdk_pixbuf_get_rowstride(icon.get()) + x * 4;
            if (p[3] == 255) {
                frame.pixels.emplace_back(Rgb{p[0], p[1], p[2]});
                colours.insert(Rgb{p[0], p[1], p[2]});
            } else {
                frame.pixels.emplace_back();
            }
        }
    }
    return frame;
}

struct Screen {
    std::unique_ptr<GdkPixbuf, void (*)(gpointer)> pixbuf{nullptr, g_object_unref};
    int width = 0;
    int height = 0;

    Rgb At(int x, int y) const {
        const guint8* p = gdk_pixbuf_read_pixels(pixbuf.get()) +
                          y * gdk_pixbuf_get_rowstride(pixbuf.get()) +
                          x * gdk_pixbuf_get_n_channels(pixbuf.get());
        return {p[0], p[1], p[2]};
    }
};

std::optional<Screen> Capture(ProgramSession& game, const std::string& name) {
    if (!game.Screenshot(name)) {
        return std::nullopt;
    }
    GError* error = nullptr;
    const std::string path = game.ShotFolder() + "/" + name + ".png";
    Screen screen;
    screen.pixbuf.reset(gdk_pixbuf_new_from_file(path.c_str(), &error));
    if (!screen.pixbuf) {
        ADD_FAILURE() << "cannot read " << path << ": " << (error ? error->message : "");
        g_clear_error(&error);
        return std::nullopt;
    }
    screen.width = gdk_pixbuf_get_width(screen.pixbuf.get());
    screen.height = gdk_pixbuf_get_height(screen.pixbuf.get());
    return screen;
}

// The screen once the page has drawn another tick; nullopt when there was none.
std::optional<Screen> CaptureAfterATick(ProgramSession& game, const std::string& name) {
    const int ticks = game.Latest().Number("ticks");
    if (!game.WaitFor([&](const PageReport& s) { return s.Number("ticks") > ticks; }, "a tick")) {
        return std::nullopt;
    }
    return Capture(game, name);
}

// How the best place on the screen matched a frame scaled by nearest neighbour.
struct Match {
    int x = -1;
    int y = -1;
    int matched = 0; // screen pixels of the right colour
    int opaque = 0;  // screen pixels the frame's opaque pixels cover
    bool Whole() const { return opaque > 0 && matched == opaque; }
};

// Every place where the frame's first opaque pixel's block starts with its colour is tried; the
// place where the most screen pixels carry the colour of the picture pixel they stand for wins.
Match FindScaled(const Screen& screen, const Frame& frame) {
    const int side = std::min({kBoxSide, frame.width, frame.height});
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (frame.At(x, y)) {
                opaque.emplace_back(x, y);
            }
        }
    }
    Match best;
    if (opaque.empty()) {
        return best;
    }
    const auto [firstX, firstY] = opaque.front();
    const Rgb first = *frame.At(firstX, firstY);
    const int total = static_cast<int>(opaque.size()) * kScale * kScale;
    for (int sy = 0; sy < screen.height; ++sy) {
        for (int sx = 0; sx < screen.width; ++sx) {
            if (screen.At(sx, sy) != first) {
                continue;
            }
            const int left = sx - firstX * kScale;
            const int top = sy - firstY * kScale;
            if (left < 0 || top < 0 || left + side * kScale > screen.width ||
                top + side * kScale > screen.height) {
                continue;
            }
            // A place stops being counted once it can no longer beat the best one.
            int matched = 0;
            int missed = 0;
            for (auto it = opaque.begin(); it != opaque.end() && missed <= total - best.matched;
                 ++it) {
                const auto [x, y] = *it;
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        const bool same = screen.At(left + x * kScale + dx,
                                                    top + y * kScale + dy) == *frame.At(x, y);
                        matched += same;
                        missed += !same;
                    }
                }
            }
            if (matched > best.matched) {
                best = {left, top, matched, total};
            }
        }
    }
    return best;
}

// The colours of the screen in a box of that side (in picture pixels) at that place; the dog's
// box unless another is given.
std::size_t ColoursAt(const Screen& screen, int left, int top, int side = kBoxSide) {
    std::set<Rgb> colours;
    for (int y = top; y < std::min(top + side * kScale, screen.height); ++y) {
        for (int x = left; x < std::min(left + side * kScale, screen.width); ++x) {
            colours.insert(screen.At(x, y));
        }
    }
    return colours.size();
}

TEST(CrispSprites, TheDogIsDrawnInSharpBlocksOfTwoByTwoOnAScreenOfScaleTwo) {
    const std::vector<Frame> frames = DecodeFrames(Environment("MARROWBAY_SOURCE_DIR") + "/pages/" +
                                                   std::string(kDogRightPicture.file));
    ASSERT_FALSE(frames.empty());

    ProgramSession game({.environment = {{"GDK_SCALE", "2"}}});
    ASSERT_TRUE(game.ReachLevelOne());

    // The dog steps through its frames; whichever the screen shows must be found whole. A capture
    // may catch the window between two drawings: the next one is looked at then.
    Match best;
    std::size_t colours = 0;
    for (int shot = 0; shot < 20 && !best.Whole(); ++shot) {
        const auto screen = CaptureAfterATick(game, "crisp-sprites");
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->width, 2048);
        for (const Frame& frame : frames) {
            const Match match = FindScaled(*screen, frame);
            if (match.matched > best.matched) {
                best = match;
                colours = ColoursAt(*screen, match.x, match.y);
            }
        }
    }
    EXPECT_TRUE(best.Whole()) << "the best place for the dog, at " << best.x << "," << best.y
                              << ", has " << best.matched << " of " << best.opaque
                              << " pixels in the picture's colours, and " << colours
                              << " colours in its box";
}

TEST(CrispSprites, TheSplashPictureIsDrawnInSharpBlocksOfTwoByTwoOnAScreenOfScaleTwo) {
    const std::string path =
        Environment("MARROWBAY_SOURCE_DIR") + "/resources/" + std::string(kSplashFile);
    const std::unique_ptr<GdkPixbuf, void (*)(gpointer)> picture(
        gdk_pixbuf_new_from_file(path.c_str(), nullptr), g_object_unref);
    ASSERT_TRUE(picture) << path;
    const int width = gdk_pixbuf_get_width(picture.get());
    const int height = gdk_pixbuf_get_height(picture.get());
    const auto pictureAt = [&](int x, int y) {
        const guint8* p = gdk_pixbuf_read_pixels(picture.get()) +
                          y * gdk_pixbuf_get_rowstride(picture.get()) +
                          x * gdk_pixbuf_get_n_channels(picture.get());
        return Rgb{p[0], p[1], p[2]};
    };
    // A capture taken after the splash screen went is no look at it: then a new start.
    bool looked = false;
    for (int run = 0; run < 3 && !looked; ++run) {
        ProgramSession game({.trace = true, .environment = {{"GDK_SCALE", "2"}}});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitForTrace(
            [](const std::string& l) { return IsTraceLine(l, TraceKind::kSplashShown); }));
        const auto screen = Capture(game, "crisp-splash");
        const long capturedBy = g_get_real_time() / 1000;
        ASSERT_TRUE(screen);
        const auto hidden = game.WaitForTrace(
            [](const std::string& l) { return IsTraceLine(l, TraceKind::kSplashHidden); });
        looked = hidden && std::stol(TraceText(*hidden, TraceKind::kSplashHidden)) > capturedBy;
        if (!looked) {
            continue;
        }
        // The maximized main window covers the screen: the picture is in its middle, each pixel
        // a 2x2 block of its own colour, nothing of any other colour in it.
        const int left = (screen->width / kScale / 2 - width / 2) * kScale;
        const int top = (screen->height / kScale / 2 - height / 2) * kScale;
        long differing = 0;
        std::set<Rgb> colours;
        std::set<Rgb> own;
        for (int y = 0; y < height * kScale; ++y) {
            for (int x = 0; x < width * kScale; ++x) {
                const Rgb seen = screen->At(left + x, top + y);
                colours.insert(seen);
                own.insert(pictureAt(x / kScale, y / kScale));
                differing += seen != pictureAt(x / kScale, y / kScale);
            }
        }
        EXPECT_EQ(differing, 0) << "of the picture at " << left << "," << top;
        EXPECT_EQ(colours.size(), own.size());
    }
    EXPECT_TRUE(looked) << "the splash screen always went before the capture";
}

// The about box's icon on the same screen: each icon pixel a sharp 2x2 block, so that its box
// shows the icon's own colours and the dialog's background where the icon is transparent, and
// nothing blended between them.
TEST(CrispSprites, TheAboutBoxIconIsDrawnInSharpBlocksOfTwoByTwoOnAScreenOfScaleTwo) {
    std::set<Rgb> iconColours;
    const Frame icon = DecodeIcon(iconColours);
    ASSERT_EQ(icon.width, 32);

    ProgramSession game({.environment = {{"GDK_SCALE", "2"}}});
    ASSERT_TRUE(game.ReachLevelOne());
    ASSERT_TRUE(game.Send({"alt+h", "a"}));
    ASSERT_NE(FindWindowNamed("About Marrowbay"), 0u) << "no about box";

    // A capture may come before the box is drawn: the next one is looked at then.
    Match best;
    std::size_t colours = 0;
    for (int shot = 0; shot < 20 && !best.Whole(); ++shot) {
        const auto screen = CaptureAfterATick(game, "crisp-about-icon");
        ASSERT_TRUE(screen);
        best = FindScaled(*screen, icon);
        colours = best.Whole() ? ColoursAt(*screen, best.x, best.y, icon.width) : 0;
    }
    EXPECT_TRUE(best.Whole()) << "the best place for the icon, at " << best.x << "," << best.y
                              << ", has " << best.matched << " of " << best.opaque
                              << " pixels in the icon's colours";
    // Its own colours and the background it shows through.
    EXPECT_LE(colours, iconColours.size() + 1);
    ASSERT_TRUE(game.Send({"Escape"}));
}

} // namespace
} // namespace marrowbay::testing
