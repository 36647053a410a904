// SPDX-License-Identifier: MIT
// The big cat: a black panther galloping right, three strides a cycle. The box shows 80 x 40,
// so the figure keeps off the last five columns and the last row.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Coat, Sheen, Far, Eye, Mouth, White };
constexpr std::uint32_t kColours[] = {0x000000, 0x262630, 0x4c4e60, 0x16161c,
                                      0xc8f028, 0xd03040, 0xffffff};

// One pose of the gallop at p strides: the body rises and pitches about its middle.
struct CatPose {
    double p, s, c2, rise, pitch;
    explicit CatPose(double strides)
        : p(strides), s(Wave(strides)), c2(Wave(strides + 0.25)), rise(2.0 * Wave(2 * strides)),
          pitch(4.0 * s) {}
    Pt At(double x, double y) const { return Rotate({x, y - rise * 0.5}, {40, 20}, pitch); }
};

// A leg: two segments, the upper one swinging by `a` degrees, the lower bending back.
void DrawCatLeg(Canvas& c, Pt top, double a, double bend, double width, std::uint8_t col) {
    const Pt knee = Rotate({top.x, top.y + 9}, top, a);
    const Pt foot = Rotate({knee.x, knee.y + 9}, knee, a + bend);
    c.Line(top, knee, width, col);
    c.Line(knee, foot, width * 0.8, col);
    c.Ellipse({foot.x + 1.5, foot.y}, 2.4, 1.5, col);
}

// Tail, body, chest and haunch.
void DrawCatBody(Canvas& c, const CatPose& pose) {
    // Tail: a long curve that lashes.
    std::vector<Pt> tail;
    for (int i = 0; i <= 8; ++i) {
        const double u = i / 8.0;
        tail.push_back(pose.At(18 - 16 * u, 17 - 10 * u + 3 * Wave(pose.p + u) * u));
    }
    c.Polyline(tail, 3.0, Coat);
    c.Ellipse(pose.At(39, 20), 21, 7.5, Coat);
    c.Ellipse(pose.At(56, 20), 10, 8.5, Coat);
    c.Ellipse(pose.At(24, 20), 9, 8, Coat);
    c.Line(pose.At(26, 14), pose.At(52, 14), 2.0, Sheen);
}

void DrawCatHead(Canvas& c, const CatPose& pose) {
    c.Polygon({pose.At(60, 15), pose.At(65, 10), pose.At(68, 22), pose.At(60, 25)}, Coat);
    c.Ellipse(pose.At(69, 14), 7.5, 6.2, Coat);
    c.Ellipse(pose.At(75, 17), 4.3, 3.6, Coat);
    c.Ellipse(pose.At(65.5, 8.5), 2.4, 2.4, Coat);
    c.Polygon({pose.At(71, 18.5), pose.At(79, 18.5), pose.At(76, 21.5)}, Mouth);
    c.Set(static_cast<int>(pose.At(74, 19).x), static_cast<int>(pose.At(74, 19).y), White);
    c.Ellipse(pose.At(71, 12.5), 1.8, 1.3, Eye);
    c.Ellipse(pose.At(78, 15.5), 1.2, 1.0, Far);
}

Canvas CatFrame(const CatPose& pose) {
    Canvas c(85, 41);
    const double s = pose.s;
    const double c2 = pose.c2;
    DrawCatLeg(c, pose.At(60, 25), -40 * s - 5, 25 + 15 * c2, 4.2, Far);
    DrawCatLeg(c, pose.At(22, 24), 40 * s + 5, -20 - 15 * c2, 4.6, Far);
    DrawCatBody(c, pose);
    DrawCatHead(c, pose);
    DrawCatLeg(c, pose.At(57, 24), 45 * s, 20 + 15 * c2, 4.8, Coat);
    DrawCatLeg(c, pose.At(26, 24), -45 * s, -25 - 15 * c2, 5.2, Coat);
    c.Outline(Contour);
    // Keep to the part that shows.
    c.FillRect(80, 0, 5, 41, 0);
    c.FillRect(0, 40, 85, 1, 0);
    return c;
}

} // namespace

GifPicture CatRight() {
    const auto frame = [](int f) { return CatFrame(CatPose(3.0 * f / 19.0)); };
    return Animation(85, 41, FigurePalette(kColours), 0, DrawFrames(19, frame), {10});
}

} // namespace art
