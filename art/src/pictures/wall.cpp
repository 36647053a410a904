// The wall: a brown band, orange ovals, a purple zigzag. Opaque; 90 of its 100 columns show.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

struct WallInk {
    std::uint8_t brown, dark, light, orange, orangeLight, orangeEdge, purple, purpleLight;
};

WallInk AddWallInk(PaletteBuilder& k) {
    return {.brown = k.Add(0x8c, 0x54, 0x2c),
            .dark = k.Add(0x5c, 0x34, 0x18),
            .light = k.Add(0xa8, 0x6c, 0x3c),
            .orange = k.Add(0xff, 0x98, 0x20),
            .orangeLight = k.Add(0xff, 0xc8, 0x70),
            .orangeEdge = k.Add(0xc8, 0x60, 0x10),
            .purple = k.Add(0x80, 0x28, 0xa8),
            .purpleLight = k.Add(0xb8, 0x68, 0xe0)};
}

// Courses of stone, 20 rows each, the joints staggered.
void DrawCourses(Canvas& c, const WallInk& ink) {
    for (int y = 0; y < 400; y += 20) {
        c.FillRect(0, y, 100, 1, ink.dark);
        c.FillRect(0, y + 1, 100, 1, ink.light);
        for (int x = (y / 20) % 2 ? 12 : 32; x < 100; x += 40) {
            c.FillRect(x, y, 1, 20, ink.dark);
        }
    }
}

// Zigzag between columns 14 and 76, one turn every 40 rows, with a glint along it.
void DrawZigzag(Canvas& c, const WallInk& ink) {
    std::vector<Pt> zig;
    for (int i = -1; i <= 11; ++i) {
        zig.push_back({i % 2 ? 76.0 : 14.0, 40.0 * i});
    }
    c.Polyline(zig, 9, ink.purple);
    std::vector<Pt> glint;
    for (const Pt p : zig) {
        glint.push_back({p.x - 1.5, p.y - 1.5});
    }
    c.Polyline(glint, 2.2, ink.purpleLight);
}

// Ovals in the bays the zigzag leaves.
void DrawOvals(Canvas& c, const WallInk& ink) {
    for (int i = 0; i <= 10; ++i) {
        const double x = i % 2 ? 26 : 64;
        const double y = 40.0 * i;
        c.Ellipse({x, y}, 9.5, 13.5, ink.orangeEdge);
        c.Ellipse({x, y}, 8, 12, ink.orange);
        c.Ellipse({x - 2.5, y - 4}, 2.5, 4, ink.orangeLight);
    }
}

} // namespace

GifPicture Wall() {
    PaletteBuilder k;
    const WallInk ink = AddWallInk(k);
    Canvas c(100, 400, ink.brown);
    DrawCourses(c, ink);
    DrawZigzag(c, ink);
    DrawOvals(c, ink);
    // Dark edges frame the part that shows.
    c.FillRect(0, 0, 3, 400, ink.dark);
    c.FillRect(87, 0, 3, 400, ink.dark);
    GifPicture pic;
    pic.width = 100;
    pic.height = 400;
    pic.palette = k.Table();
    pic.frames.push_back(GifFrame{c, false, 0, false, 0});
    return pic;
}

} // namespace art
