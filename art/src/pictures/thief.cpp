// The thief: a small orange running dinosaur with a bandit's mask and a sack of loot, running
// to the right and down the screen.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

struct ThiefInk {
    std::uint8_t line, skin, dark, belly, mask, white, sack, sackDark;
};

ThiefInk AddThiefInk(PaletteBuilder& k) {
    return {.line = k.Add(0x40, 0x18, 0x08),
            .skin = k.Add(0xf0, 0x8c, 0x28),
            .dark = k.Add(0xb8, 0x5c, 0x18),
            .belly = k.Add(0xff, 0xd8, 0x90),
            .mask = k.Add(0x18, 0x18, 0x20),
            .white = k.Add(0xff, 0xff, 0xff),
            .sack = k.Add(0x9c, 0x78, 0x50),
            .sackDark = k.Add(0x70, 0x54, 0x34)};
}

// One pose of the run: t is the time in the cycle, flick swings the tail and the mask's ends.
struct ThiefPose {
    double t, flick;
    Pt hip;
    // The upper body, drawn upright about its hip at (20, 40), leans 35 degrees nose-down as it
    // dashes down and right; the legs keep to the ground.
    Pt Lean(double x, double y) const {
        const Pt r = Rotate({x, y}, {20, 40}, 35);
        return Pt{hip.x + (r.x - 20) * 0.92, hip.y + (r.y - 40) * 0.92};
    }
    // A point of the upper body as a whole pixel.
    void Dot(Canvas& c, double x, double y, std::uint8_t col) const {
        c.Set(static_cast<int>(Lean(x, y).x), static_cast<int>(Lean(x, y).y), col);
    }
};

void DrawThiefLeg(Canvas& c, const ThiefPose& pose, double phase, std::uint8_t col) {
    const double a = kTwoPi * (pose.t + phase);
    const Pt hip = pose.hip;
    const Pt foot{hip.x + 6 + 12 * Cosine(a), 68 - std::max(0.0, -Sine(a)) * 8};
    const Pt knee{(hip.x + foot.x) / 2 + 6, (hip.y + foot.y) / 2 - 3};
    c.Line(hip, knee, 5.5, col);
    c.Line(knee, foot, 3.0, col);
    c.Line(foot, {foot.x + 4.5, foot.y + 0.5}, 2.6, col);
}

// Tail held out behind, tapering to a point, with spines along its top; then the body.
void DrawThiefBody(Canvas& c, const ThiefInk& ink, const ThiefPose& pose) {
    const double flick = pose.flick;
    c.Polygon({pose.Lean(14, 35.5), pose.Lean(1, 40 + flick), pose.Lean(14, 45)}, ink.skin);
    for (const double x : {5.0, 9.0}) {
        const double y = 40 + flick * (14 - x) / 13 - (x - 1) * 4.5 / 13;
        c.Polygon(
            {pose.Lean(x - 1.8, y + 0.6), pose.Lean(x - 0.5, y - 3), pose.Lean(x + 1.8, y - 0.2)},
            ink.dark);
    }
    c.Ellipse(pose.Lean(22, 38), 11, 8, ink.skin);
    c.Ellipse(pose.Lean(23, 42.5), 7, 3, ink.belly);
}

// Neck and a big head with a grin, and the bandit's mask across the eyes, its ends flying.
void DrawThiefHead(Canvas& c, const ThiefInk& ink, const ThiefPose& pose) {
    c.Polygon({pose.Lean(27, 33), pose.Lean(33, 25), pose.Lean(39, 28), pose.Lean(33, 41)},
              ink.skin);
    c.Ellipse(pose.Lean(38, 23), 8, 7, ink.skin);
    c.Ellipse(pose.Lean(45, 26), 5.5, 4, ink.skin);
    for (const double x : {33.0, 36.5}) {
        c.Polygon({pose.Lean(x - 2, 17.5), pose.Lean(x - 1, 13.5), pose.Lean(x + 1.5, 17)},
                  ink.dark);
    }
    c.Polyline({pose.Lean(40, 28), pose.Lean(45, 29), pose.Lean(49, 27.5)}, 1.0, ink.line);
    pose.Dot(c, 45, 29.8, ink.white);
    pose.Dot(c, 48, 24, ink.line);
    c.Polygon({pose.Lean(31, 18), pose.Lean(45, 19), pose.Lean(45, 23), pose.Lean(31, 23)},
              ink.mask);
    c.Polyline({pose.Lean(31, 20), pose.Lean(27, 19 + pose.flick * 0.5),
                pose.Lean(25, 21 + pose.flick * 0.5)},
               1.6, ink.mask);
    c.Circle(pose.Lean(40.5, 20.8), 1.8, ink.white);
    pose.Dot(c, 41.3, 21, ink.mask);
}

// The sack of loot over its shoulder, held by one hand; the other arm reaches forward.
void DrawThiefArms(Canvas& c, const ThiefInk& ink, const ThiefPose& pose) {
    c.Ellipse(pose.Lean(16, 28), 8, 6.5, ink.sack, -10);
    c.Ellipse(pose.Lean(14, 30), 4, 3, ink.sackDark, -10);
    c.Polyline({pose.Lean(21, 24), pose.Lean(28, 30), pose.Lean(30, 35)}, 2.2, ink.dark);
    c.Polyline({pose.Lean(30, 40), pose.Lean(35, 44 + pose.flick * 0.4), pose.Lean(38.5, 42.5)},
               2.2, ink.dark);
}

} // namespace

GifPicture ThiefRight() {
    PaletteBuilder k;
    const ThiefInk ink = AddThiefInk(k);
    std::vector<Canvas> frames;
    for (int f = 0; f < 5; ++f) {
        const double t = f / 5.0;
        Canvas c(54, 72);
        const double bob = 1.5 * Wave(2 * t);
        const ThiefPose pose{t, 2 * Wave(t), {17, 40 + bob}};
        DrawThiefLeg(c, pose, 0.5, ink.dark);
        DrawThiefBody(c, ink, pose);
        DrawThiefHead(c, ink, pose);
        DrawThiefArms(c, ink, pose);
        DrawThiefLeg(c, pose, 0.0, ink.skin);
        c.Outline(ink.line);
        frames.push_back(std::move(c));
    }
    return Animation(54, 72, k, 0, frames, {16});
}

} // namespace art
