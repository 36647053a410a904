// SPDX-License-Identifier: MIT
// The thief: a small orange running dinosaur with a bandit's mask and a sack of loot, running
// to the right and down the screen.
#include "art/src/pictures/animation.h"
#include "art/src/pictures/figures.h"

#include <algorithm>

namespace art {
namespace {

enum : std::uint8_t { Contour = 1, Skin, Dark, Belly, Mask, White, Sack, SackDark };
constexpr std::uint32_t kColours[] = {0x401808, 0xf08c28, 0xb85c18, 0xffd890,
                                      0x181820, 0xffffff, 0x9c7850, 0x705434};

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
void DrawThiefBody(Canvas& c, const ThiefPose& pose) {
    const double flick = pose.flick;
    c.Polygon({pose.Lean(14, 35.5), pose.Lean(1, 40 + flick), pose.Lean(14, 45)}, Skin);
    for (const double x : {5.0, 9.0}) {
        const double y = 40 + flick * (14 - x) / 13 - (x - 1) * 4.5 / 13;
        c.Polygon(
            {pose.Lean(x - 1.8, y + 0.6), pose.Lean(x - 0.5, y - 3), pose.Lean(x + 1.8, y - 0.2)},
            Dark);
    }
    c.Ellipse(pose.Lean(22, 38), 11, 8, Skin);
    c.Ellipse(pose.Lean(23, 42.5), 7, 3, Belly);
}

// Neck and a big head with a grin, and the bandit's mask across the eyes, its ends flying.
void DrawThiefHead(Canvas& c, const ThiefPose& pose) {
    c.Polygon({pose.Lean(27, 33), pose.Lean(33, 25), pose.Lean(39, 28), pose.Lean(33, 41)}, Skin);
    c.Ellipse(pose.Lean(38, 23), 8, 7, Skin);
    c.Ellipse(pose.Lean(45, 26), 5.5, 4, Skin);
    for (const double x : {33.0, 36.5}) {
        c.Polygon({pose.Lean(x - 2, 17.5), pose.Lean(x - 1, 13.5), pose.Lean(x + 1.5, 17)}, Dark);
    }
    c.Polyline({pose.Lean(40, 28), pose.Lean(45, 29), pose.Lean(49, 27.5)}, 1.0, Contour);
    pose.Dot(c, 45, 29.8, White);
    pose.Dot(c, 48, 24, Contour);
    c.Polygon({pose.Lean(31, 18), pose.Lean(45, 19), pose.Lean(45, 23), pose.Lean(31, 23)}, Mask);
    c.Polyline({pose.Lean(31, 20), pose.Lean(27, 19 + pose.flick * 0.5),
                pose.Lean(25, 21 + pose.flick * 0.5)},
               1.6, Mask);
    c.Circle(pose.Lean(40.5, 20.8), 1.8, White);
    pose.Dot(c, 41.3, 21, Mask);
}

// The sack of loot over its shoulder, held by one hand; the other arm reaches forward.
void DrawThiefArms(Canvas& c, const ThiefPose& pose) {
    c.Ellipse(pose.Lean(16, 28), 8, 6.5, Sack, -10);
    c.Ellipse(pose.Lean(14, 30), 4, 3, SackDark, -10);
    c.Polyline({pose.Lean(21, 24), pose.Lean(28, 30), pose.Lean(30, 35)}, 2.2, Dark);
    c.Polyline({pose.Lean(30, 40), pose.Lean(35, 44 + pose.flick * 0.4), pose.Lean(38.5, 42.5)},
               2.2, Dark);
}

Canvas ThiefFrame(int f) {
    const double t = f / 5.0;
    Canvas c(54, 72);
    const double bob = 1.5 * Wave(2 * t);
    const ThiefPose pose{t, 2 * Wave(t), {17, 40 + bob}};
    DrawThiefLeg(c, pose, 0.5, Dark);
    DrawThiefBody(c, pose);
    DrawThiefHead(c, pose);
    DrawThiefArms(c, pose);
    DrawThiefLeg(c, pose, 0.0, Skin);
    c.Outline(Contour);
    return c;
}

} // namespace

GifPicture ThiefRight() {
    return Animation(54, 72, FigurePalette(kColours), 0, DrawFrames(5, ThiefFrame), {16});
}

} // namespace art
