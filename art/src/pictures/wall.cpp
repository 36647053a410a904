// SPDX-License-Identifier: MIT
// The wall: a brown band, orange ovals, a purple zigzag. Opaque; 90 of its 100 columns show.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t {
    Brown = 1,
    Dark,
    Light,
    Orange,
    OrangeLight,
    OrangeEdge,
    Purple,
    PurpleLight
};
constexpr std::uint32_t kColours[] = {0x8c542c, 0x5c3418, 0xa86c3c, 0xff9820,
                                      0xffc870, 0xc86010, 0x8028a8, 0xb868e0};

// Courses of stone, 20 rows each, the joints staggered.
void DrawCourses(Canvas& c) {
    for (int y = 0; y < 400; y += 20) {
        c.FillRect(0, y, 100, 1, Dark);
        c.FillRect(0, y + 1, 100, 1, Light);
        for (int x = (y / 20) % 2 ? 12 : 32; x < 100; x += 40) {
            c.FillRect(x, y, 1, 20, Dark);
        }
    }
}

// Zigzag between columns 14 and 76, one turn every 40 rows, with a glint along it.
void DrawZigzag(Canvas& c) {
    std::vector<Pt> zig;
    for (int i = -1; i <= 11; ++i) {
        zig.push_back({i % 2 ? 76.0 : 14.0, 40.0 * i});
    }
    c.Polyline(zig, 9, Purple);
    std::vector<Pt> glint;
    for (const Pt p : zig) {
        glint.push_back({p.x - 1.5, p.y - 1.5});
    }
    c.Polyline(glint, 2.2, PurpleLight);
}

// Ovals in the bays the zigzag leaves.
void DrawOvals(Canvas& c) {
    for (int i = 0; i <= 10; ++i) {
        const double x = i % 2 ? 26 : 64;
        const double y = 40.0 * i;
        c.Ellipse({x, y}, 9.5, 13.5, OrangeEdge);
        c.Ellipse({x, y}, 8, 12, Orange);
        c.Ellipse({x - 2.5, y - 4}, 2.5, 4, OrangeLight);
    }
}

} // namespace

GifPicture Wall() {
    Canvas c(100, 400, Brown);
    DrawCourses(c);
    DrawZigzag(c);
    DrawOvals(c);
    // Dark edges frame the part that shows.
    c.FillRect(0, 0, 3, 400, Dark);
    c.FillRect(87, 0, 3, 400, Dark);
    GifPicture pic;
    pic.width = 100;
    pic.height = 400;
    pic.palette = FigurePalette(kColours);
    pic.frames.push_back(GifFrame{c, false, 0, false, 0});
    return pic;
}

} // namespace art
