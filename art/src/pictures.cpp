#include "art/src/pictures.h"

#include "art/src/font.h"
#include "art/src/mathx.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Index 0 of every palette is the page's light yellow: it is the transparent key, and where a
// frame is stored opaque it still matches the page around the sprite.
constexpr Rgb kPage{0xff, 0xff, 0xe0};

class Colours {
  public:
    Colours() : palette_{kPage} {}
    std::uint8_t Add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        palette_.push_back({r, g, b});
        return static_cast<std::uint8_t>(palette_.size() - 1);
    }
    const art::Palette& Table() const { return palette_; }

  private:
    Palette palette_;
};

double Wave(double turns) {
    return Sine(kTwoPi * turns);
}

GifPicture Animation(int w, int h, const Colours& colours, std::optional<int> loops,
                     const std::vector<Canvas>& frames, const std::vector<int>& delays) {
    GifPicture pic;
    pic.width = w;
    pic.height = h;
    pic.palette = colours.Table();
    pic.loops = loops;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        GifFrame f{frames[i]};
        f.delay = delays[std::min(i, delays.size() - 1)];
        f.transparent = true;
        pic.frames.push_back(std::move(f));
    }
    return pic;
}

// The same picture facing the other way: the part that shows in the sprite's box (the left
// `span` columns) is mirrored, on a canvas of the given size.
GifPicture MirrorPicture(const GifPicture& src, int span, int w, int h, int delay) {
    GifPicture out = src;
    out.width = w;
    out.height = h;
    for (GifFrame& f : out.frames) {
        Canvas c(w, h);
        c.Draw(f.image.Mirrored(span), 0, 0);
        f.image = std::move(c);
        f.delay = delay;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The dog: a grey terrier with a red collar, trotting to the right. 35 x 35 shows on Level I.

GifPicture DogRight() {
    Colours k;
    const auto line = k.Add(0x2a, 0x2a, 0x33);
    const auto grey = k.Add(0x9c, 0x9e, 0xa6);
    const auto dark = k.Add(0x6b, 0x6d, 0x78);
    const auto light = k.Add(0xd6, 0xd8, 0xdc);
    const auto red = k.Add(0xe0, 0x1c, 0x24);
    const auto gold = k.Add(0xff, 0xd0, 0x30);
    const auto black = k.Add(0x10, 0x10, 0x14);
    const auto white = k.Add(0xff, 0xff, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        const double t = f / 6.0;
        const double bob = (f % 3 == 1) ? -1 : 0;
        const double swing = 4.5 * Wave(t);
        Canvas c(36, 36);
        const auto P = [&](double x, double y) { return Pt{x, y + bob}; };
        // Far legs first, a shade darker.
        c.Line(P(10, 22), {10 - swing, 32}, 3.2, dark);
        c.Line(P(23, 22), {23 + swing, 32}, 3.2, dark);
        // Tail held high, wagging.
        const double wag = 2.2 * Wave(2 * t);
        c.Line(P(7, 17), P(3 + wag, 7), 3.0, grey);
        c.Line(P(3 + wag, 7), P(3.5 + wag, 5), 2.2, dark);
        // Body and neck.
        c.Ellipse(P(15, 19), 10, 6, grey);
        c.Ellipse(P(16, 22), 7, 2.6, light);
        c.Polygon({P(18, 15), P(24, 8), P(29, 13), P(25, 22)}, grey);
        // Near legs.
        c.Line(P(12, 23), {12 + swing, 32}, 3.6, grey);
        c.Line(P(24, 23), {24 - swing, 32}, 3.6, grey);
        c.Ellipse({13.5 + swing, 32.5}, 2.2, 1.3, grey);
        c.Ellipse({25.5 - swing, 32.5}, 2.2, 1.3, grey);
        // Head: a boxy terrier snout with a beard.
        c.Ellipse(P(26, 10), 5.2, 4.8, grey);
        c.Polygon({P(27, 7), P(32, 7.5), P(33.6, 10), P(33.6, 13.5), P(27, 14)}, grey);
        c.Polygon({P(27.5, 12.5), P(33.4, 12.5), P(32, 16.5), P(28, 16.5)}, light);
        c.Polygon({P(21.5, 7.5), P(23, 1.2), P(27.5, 2.5), P(27, 5.5)}, dark);
        c.Ellipse(P(32.8, 8.8), 1.3, 1.2, black);
        c.FillRect(29, static_cast<int>(7 + bob), 1, 2, black);
        c.FillRect(28, static_cast<int>(6 + bob), 3, 1, light);
        c.Set(32, static_cast<int>(8 + bob), white);
        // The red collar with its tag.
        c.Line(P(21.2, 12.6), P(24.2, 18.6), 2.6, red);
        c.Ellipse(P(24.5, 20.5), 1.1, 1.1, gold);
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    return Animation(36, 36, k, 1000, frames, {2});
}

// ---------------------------------------------------------------------------------------------
// The fish: blue, facing right, tail sweeping, a bubble rising. 45 x 35 shows (the top row
// repeats at the bottom, so it stays empty).

GifPicture FishRight() {
    Colours k;
    const auto line = k.Add(0x10, 0x20, 0x50);
    const auto blue = k.Add(0x2a, 0x6c, 0xe8);
    const auto deep = k.Add(0x1a, 0x40, 0xa8);
    const auto pale = k.Add(0x9c, 0xd0, 0xff);
    const auto white = k.Add(0xff, 0xff, 0xff);
    const auto black = k.Add(0x08, 0x08, 0x10);
    const auto bubble = k.Add(0xc8, 0xec, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 16; ++f) {
        const double t = f / 16.0;
        const double sw = Wave(2 * t);
        Canvas c(46, 34);
        // Tail, swinging up and down around the body's end.
        const double ty = 4.5 * sw;
        c.Polygon({{13, 17}, {2.5, 6.5 + ty}, {5.5, 17 + ty * 0.5}, {2.5, 27.5 + ty}}, deep);
        c.Line({10, 17}, {4, 10 + ty}, 1.0, blue);
        c.Line({10, 17}, {4, 24 + ty}, 1.0, blue);
        // Fins.
        c.Polygon({{16, 9}, {22, 2.5}, {30, 4}, {31, 9}}, deep);
        c.Polygon({{20, 25}, {25, 31}, {28, 24}}, deep);
        // Body.
        c.Ellipse({25, 17}, 15.5, 10, blue);
        c.Ellipse({27, 21.5}, 11, 4.5, pale);
        // Scales: a few darker arcs.
        for (int s = 0; s < 3; ++s) {
            c.Line({15.0 + 5 * s, 13}, {17.0 + 5 * s, 15}, 1.0, deep);
            c.Line({17.5 + 5 * s, 17}, {19.5 + 5 * s, 19}, 1.0, deep);
        }
        // Pectoral fin flapping.
        const double fl = 1.5 * Wave(2 * t + 0.25);
        c.Polygon({{28, 18}, {22, 20 + fl}, {23, 23 + fl}}, deep);
        // Eye and mouth.
        c.Circle({34, 13.5}, 3.6, white);
        c.Circle({35, 13.5}, 1.8, black);
        c.Set(34, 12, white);
        c.Line({38.5, 20}, {40.5, 19.3}, 1.0, line);
        // A bubble rising from the mouth, once a cycle.
        const double by = 20 - 18 * t;
        const double br = 1.4 + 1.2 * t;
        if (t > 0.05) {
            c.Circle({41 + 0.8 * Wave(3 * t), by}, br, bubble);
        }
        c.Outline(line);
        // The top row stays empty: the 35-pixel box repeats it under the fish.
        for (int x = 0; x < 46; ++x) {
            c.Set(x, 0, 0);
        }
        frames.push_back(std::move(c));
    }
    return Animation(46, 34, k, 0, frames, {8});
}

// ---------------------------------------------------------------------------------------------
// The big cat: a black panther galloping right, three strides a cycle. The box shows 80 x 40,
// so the figure keeps off the last five columns and the last row.

GifPicture CatRight() {
    Colours k;
    const auto line = k.Add(0x00, 0x00, 0x00);
    const auto coat = k.Add(0x26, 0x26, 0x30);
    const auto sheen = k.Add(0x4c, 0x4e, 0x60);
    const auto far = k.Add(0x16, 0x16, 0x1c);
    const auto eye = k.Add(0xc8, 0xf0, 0x28);
    const auto mouth = k.Add(0xd0, 0x30, 0x40);
    const auto white = k.Add(0xff, 0xff, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 19; ++f) {
        const double p = 3.0 * f / 19.0; // three strides
        const double s = Wave(p);
        const double c2 = Wave(p + 0.25);
        const double rise = 2.0 * Wave(2 * p);
        const double pitch = 4.0 * s;
        Canvas c(85, 41);
        const Pt mid{40, 20};
        const auto P = [&](double x, double y) { return Rotate({x, y - rise * 0.5}, mid, pitch); };
        // A leg: two segments, the upper one swinging by `a` degrees, the lower bending back.
        const auto leg = [&](Pt top, double a, double bend, double width, std::uint8_t col) {
            const Pt knee = Rotate({top.x, top.y + 9}, top, a);
            const Pt foot = Rotate({knee.x, knee.y + 9}, knee, a + bend);
            c.Line(top, knee, width, col);
            c.Line(knee, foot, width * 0.8, col);
            c.Ellipse({foot.x + 1.5, foot.y}, 2.4, 1.5, col);
        };
        // Far legs.
        leg(P(60, 25), -40 * s - 5, 25 + 15 * c2, 4.2, far);
        leg(P(22, 24), 40 * s + 5, -20 - 15 * c2, 4.6, far);
        // Tail: a long curve that lashes.
        std::vector<Pt> tail;
        for (int i = 0; i <= 8; ++i) {
            const double u = i / 8.0;
            tail.push_back(P(18 - 16 * u, 17 - 10 * u + 3 * Wave(p + u) * u));
        }
        c.Polyline(tail, 3.0, coat);
        // Body, chest and haunch.
        c.Ellipse(P(39, 20), 21, 7.5, coat);
        c.Ellipse(P(56, 20), 10, 8.5, coat);
        c.Ellipse(P(24, 20), 9, 8, coat);
        c.Line(P(26, 14), P(52, 14), 2.0, sheen);
        // Head.
        c.Polygon({P(60, 15), P(65, 10), P(68, 22), P(60, 25)}, coat);
        c.Ellipse(P(69, 14), 7.5, 6.2, coat);
        c.Ellipse(P(75, 17), 4.3, 3.6, coat);
        c.Ellipse(P(65.5, 8.5), 2.4, 2.4, coat);
        c.Polygon({P(71, 18.5), P(79, 18.5), P(76, 21.5)}, mouth);
        c.Set(static_cast<int>(P(74, 19).x), static_cast<int>(P(74, 19).y), white);
        c.Ellipse(P(71, 12.5), 1.8, 1.3, eye);
        c.Ellipse(P(78, 15.5), 1.2, 1.0, far);
        // Near legs.
        leg(P(57, 24), 45 * s, 20 + 15 * c2, 4.8, coat);
        leg(P(26, 24), -45 * s, -25 - 15 * c2, 5.2, coat);
        c.Outline(line);
        // Keep to the part that shows.
        for (int y = 0; y < 41; ++y) {
            for (int x = 80; x < 85; ++x) {
                c.Set(x, y, 0);
            }
        }
        for (int x = 0; x < 85; ++x) {
            c.Set(x, 40, 0);
        }
        frames.push_back(std::move(c));
    }
    return Animation(85, 41, k, 0, frames, {10});
}

// ---------------------------------------------------------------------------------------------
// The small dinosaur: green, facing right, breathing a burst of fire once a cycle.

GifPicture DinoRight() {
    Colours k;
    const auto line = k.Add(0x14, 0x3c, 0x14);
    const auto green = k.Add(0x3c, 0xb4, 0x3c);
    const auto dark = k.Add(0x24, 0x80, 0x2c);
    const auto belly = k.Add(0xc8, 0xe8, 0x78);
    const auto spike = k.Add(0xf0, 0x90, 0x20);
    const auto black = k.Add(0x08, 0x08, 0x08);
    const auto white = k.Add(0xff, 0xff, 0xff);
    const auto red = k.Add(0xe8, 0x28, 0x10);
    const auto orange = k.Add(0xff, 0x90, 0x10);
    const auto yellow = k.Add(0xff, 0xee, 0x50);
    const auto smoke = k.Add(0xa8, 0xa8, 0xa8);
    // Fire length for each of the 14 frames: a breath in, a burst, the last puffs of smoke.
    const double reach[14] = {0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 0.8, 0.55, -1, -2};
    Noise noise(7);
    std::vector<Canvas> frames;
    for (int f = 0; f < 14; ++f) {
        Canvas fire(80, 30);
        Canvas c(80, 30);
        const double bob = (f < 2) ? -1 : 0; // rears up to breathe in
        const auto P = [&](double x, double y) { return Pt{x, y + bob}; };
        const bool open = reach[f] > 0;
        // Tail and legs.
        c.Polygon({P(10, 15), P(0.5, 25), P(3, 26), P(14, 23)}, green);
        c.Line(P(13, 21), {11, 27.5}, 3.4, dark);
        c.Line(P(20, 21), {21, 27.5}, 3.8, green);
        c.Ellipse({12.5, 27.8}, 2.6, 1.4, dark);
        c.Ellipse({22.5, 27.8}, 2.8, 1.4, green);
        // Body with spikes along the back.
        for (int s = 0; s < 4; ++s) {
            const double x = 9 + 4.5 * s;
            c.Polygon({P(x - 2, 12 - s * 0.6), P(x + 0.5, 6 - s * 0.8), P(x + 2.5, 12 - s * 0.8)},
                      spike);
        }
        c.Ellipse(P(17, 17), 10, 7, green);
        c.Ellipse(P(19, 20), 6, 3.3, belly);
        c.Line(P(24, 17), P(27.5, 20), 2.0, dark); // little arm
        // Neck and head.
        c.Polygon({P(21, 12), P(26, 5), P(30, 9), P(27, 18)}, green);
        c.Ellipse(P(29, 7), 6, 4.6, green);
        if (open) {
            c.Polygon({P(29, 7), P(37.5, 5), P(37.5, 8.3), P(31, 8.6)}, green);
            c.Polygon({P(29, 10), P(36.5, 12.5), P(35, 14), P(28, 13)}, green);
            c.Polygon({P(31, 8.6), P(37, 8.6), P(36, 12.2), P(30, 10.5)}, red);
        } else {
            c.Polygon({P(29, 5), P(37.5, 6), P(37.5, 11), P(29, 12)}, green);
        }
        c.Set(37, static_cast<int>(6 + bob), dark);
        c.Circle(P(29.8, 4.8), 1.7, white);
        c.Set(30, static_cast<int>(4 + bob), black);
        c.Set(30, static_cast<int>(5 + bob), black);
        c.Outline(line);
        // The flame: overlapping puffs, red outside, then orange, a yellow core.
        if (reach[f] > 0) {
            const int n = static_cast<int>(14 * reach[f]);
            for (int layer = 0; layer < 3; ++layer) {
                for (int i = 0; i <= n; ++i) {
                    const double u = i / 14.0;
                    const double jitter = noise.Bipolar();
                    const double x = 39 + 33 * u;
                    const double y = 10.5 + 3 * u + 1.2 * jitter;
                    // Widening from the mouth, rounded off at the far end.
                    double r = (1.8 + 6.5 * u) * std::min(1.0, (1.08 - u) * 4) + 0.8 * jitter;
                    r *= layer == 0 ? 1.0 : layer == 1 ? 0.68 : 0.38;
                    fire.Circle({x, y}, std::max(r, 0.8),
                                layer == 0   ? red
                                : layer == 1 ? orange
                                             : yellow);
                }
            }
        } else if (reach[f] < 0) {
            const double d = -reach[f];
            for (int i = 0; i < 3; ++i) {
                fire.Circle({44 + 12 * i + 8 * d, 9 + 2 * i - 2 * d}, 2.2 + i + d * 0.6, smoke);
            }
        }
        // The fire stays inside the picture so nothing is cut off at its edges.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (fire.At(x, y) != 0 && c.At(x, y) == 0 && x < 79 && y > 0 && y < 29) {
                    c.Set(x, y, fire.At(x, y));
                }
            }
        }
        frames.push_back(std::move(c));
    }
    return Animation(80, 30, k, 0, frames, {25});
}

// ---------------------------------------------------------------------------------------------
// The big dinosaur: a green tyrannosaur walking right, one stride a cycle.

GifPicture BigDinoRight() {
    Colours k;
    const auto line = k.Add(0x10, 0x38, 0x10);
    const auto green = k.Add(0x48, 0xb0, 0x38);
    const auto dark = k.Add(0x2c, 0x7c, 0x24);
    const auto belly = k.Add(0xcc, 0xe6, 0x80);
    const auto spot = k.Add(0x34, 0x90, 0x2c);
    const auto white = k.Add(0xff, 0xff, 0xff);
    const auto black = k.Add(0x08, 0x08, 0x08);
    const auto mouth = k.Add(0xb0, 0x20, 0x28);
    std::vector<Canvas> frames;
    for (int f = 0; f < 12; ++f) {
        const double t = f / 12.0;
        const double bob = -1.5 * Wave(2 * t + 0.25);
        Canvas c(120, 90);
        const auto P = [&](double x, double y) { return Pt{x, y + bob}; };
        // A leg from the hip to a foot that pushes back on the ground and lifts to swing ahead.
        const auto leg = [&](double phase, std::uint8_t col, std::uint8_t thigh) {
            const double a = kTwoPi * (t + phase);
            const Pt hip = P(58, 58);
            const double lift = std::max(0.0, -Sine(a)) * 8;
            const Pt foot{58 + 14 * Cosine(a), 84 - lift};
            const Pt knee{(hip.x + foot.x) / 2 + 7, (hip.y + foot.y) / 2 - 2};
            c.Ellipse({(hip.x + knee.x) / 2, (hip.y + knee.y) / 2}, 10, 7, thigh, -60);
            c.Line(knee, foot, 7, col);
            c.Ellipse({foot.x + 4, foot.y + 1.5}, 7, 2.8, col);
            c.Set(static_cast<int>(foot.x + 11), static_cast<int>(foot.y + 2), white);
        };
        leg(0.5, dark, dark);
        // Tail, swaying a little.
        const double sway = 2.5 * Wave(t);
        c.Polygon({P(44, 36), P(14, 55 + sway), P(2, 64 + 2 * sway), P(5, 67 + 2 * sway),
                   P(20, 63 + sway), P(48, 60)},
                  green);
        // Body.
        c.Ellipse(P(60, 47), 26, 17, green, -18);
        c.Ellipse(P(67, 55), 15, 7.5, belly, -25);
        c.Ellipse(P(52, 40), 4, 3, spot);
        c.Ellipse(P(43, 46), 3, 2.5, spot);
        c.Ellipse(P(60, 34), 3.5, 2.4, spot);
        // Plates along the ridge of the back, each standing out from the body's outline.
        for (const double deg : {150.0, 128.0, 108.0, 90.0, 74.0}) {
            const double a = deg * kPi / 180;
            const Pt base = Rotate({60 + 26 * Cosine(a), 47 - 17 * Sine(a)}, {60, 47}, -18);
            const Pt along =
                Rotate({60 + 26 * Cosine(a + 0.12), 47 - 17 * Sine(a + 0.12)}, {60, 47}, -18);
            const Pt back =
                Rotate({60 + 26 * Cosine(a - 0.12), 47 - 17 * Sine(a - 0.12)}, {60, 47}, -18);
            const Pt tip{60 + (base.x - 60) * 1.28, 47 + (base.y - 47) * 1.28};
            c.Polygon({P(along.x, along.y + 1), P(tip.x, tip.y), P(back.x, back.y + 1)}, dark);
        }
        // Neck and head.
        c.Polygon({P(72, 36), P(86, 18), P(98, 30), P(86, 54)}, green);
        c.Ellipse(P(94, 21), 14, 10, green);
        c.Polygon({P(94, 12), P(114, 14), P(116, 20), P(115, 27), P(96, 29)}, green);
        // Jaw opens and shuts as it walks.
        const double jaw = 2.5 + 2.5 * Wave(t);
        c.Polygon({P(96, 27), P(113, 27), P(113, 29 + jaw), P(95, 32 + jaw)}, mouth);
        c.Polygon({P(92, 29), P(95, 31 + jaw), P(112, 29.5 + jaw), P(110, 34 + jaw), P(92, 36)},
                  green);
        for (int i = 0; i < 5; ++i) {
            const double x = 99 + 3.2 * i;
            c.Polygon({P(x, 27), P(x + 2.4, 27), P(x + 1.2, 29.5)}, white);
        }
        c.Ellipse(P(96, 15.5), 3.4, 3.2, white);
        c.Ellipse(P(97, 15.8), 1.6, 2.0, black);
        c.Line(P(92, 11.5), P(99, 12.5), 1.6, dark);
        c.Set(static_cast<int>(112), static_cast<int>(17 + bob), black);
        // Small arm.
        c.Polyline({P(80, 48), P(86, 55), P(90, 53)}, 3.2, dark);
        leg(0.0, green, green);
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    return Animation(120, 90, k, 0, frames, {8});
}

// ---------------------------------------------------------------------------------------------
// The thief: a small orange running dinosaur with a bandit's mask and a sack of loot, running
// to the right and down the screen.

GifPicture ThiefRight() {
    Colours k;
    const auto line = k.Add(0x40, 0x18, 0x08);
    const auto skin = k.Add(0xf0, 0x8c, 0x28);
    const auto dark = k.Add(0xb8, 0x5c, 0x18);
    const auto belly = k.Add(0xff, 0xd8, 0x90);
    const auto mask = k.Add(0x18, 0x18, 0x20);
    const auto white = k.Add(0xff, 0xff, 0xff);
    const auto sack = k.Add(0x9c, 0x78, 0x50);
    const auto sackDark = k.Add(0x70, 0x54, 0x34);
    std::vector<Canvas> frames;
    for (int f = 0; f < 5; ++f) {
        const double t = f / 5.0;
        Canvas c(54, 72);
        const double bob = 1.5 * Wave(2 * t);
        const Pt hip{17, 40 + bob};
        // The upper body, drawn upright about its hip at (20, 40), leans 35 degrees nose-down as
        // it dashes down and right; the legs keep to the ground.
        const auto L = [&](double x, double y) {
            const Pt r = Rotate({x, y}, {20, 40}, 35);
            return Pt{hip.x + (r.x - 20) * 0.92, hip.y + (r.y - 40) * 0.92};
        };
        const auto leg = [&](double phase, std::uint8_t col) {
            const double a = kTwoPi * (t + phase);
            const Pt foot{hip.x + 6 + 12 * Cosine(a), 68 - std::max(0.0, -Sine(a)) * 8};
            const Pt knee{(hip.x + foot.x) / 2 + 6, (hip.y + foot.y) / 2 - 3};
            c.Line(hip, knee, 5.5, col);
            c.Line(knee, foot, 3.0, col);
            c.Line(foot, {foot.x + 4.5, foot.y + 0.5}, 2.6, col);
        };
        leg(0.5, dark);
        // Tail held out behind, tapering to a point, with spines along its top.
        const double flick = 2 * Wave(t);
        c.Polygon({L(14, 35.5), L(1, 40 + flick), L(14, 45)}, skin);
        for (const double x : {5.0, 9.0}) {
            const double y = 40 + flick * (14 - x) / 13 - (x - 1) * 4.5 / 13;
            c.Polygon({L(x - 1.8, y + 0.6), L(x - 0.5, y - 3), L(x + 1.8, y - 0.2)}, dark);
        }
        // Body.
        c.Ellipse(L(22, 38), 11, 8, skin);
        c.Ellipse(L(23, 42.5), 7, 3, belly);
        // Neck and a big head, with a grin.
        c.Polygon({L(27, 33), L(33, 25), L(39, 28), L(33, 41)}, skin);
        c.Ellipse(L(38, 23), 8, 7, skin);
        c.Ellipse(L(45, 26), 5.5, 4, skin);
        for (const double x : {33.0, 36.5}) {
            c.Polygon({L(x - 2, 17.5), L(x - 1, 13.5), L(x + 1.5, 17)}, dark);
        }
        c.Polyline({L(40, 28), L(45, 29), L(49, 27.5)}, 1.0, line);
        c.Set(static_cast<int>(L(45, 29.8).x), static_cast<int>(L(45, 29.8).y), white);
        c.Set(static_cast<int>(L(48, 24).x), static_cast<int>(L(48, 24).y), line);
        // The bandit's mask across the eyes, its ends flying behind.
        c.Polygon({L(31, 18), L(45, 19), L(45, 23), L(31, 23)}, mask);
        c.Polyline({L(31, 20), L(27, 19 + flick * 0.5), L(25, 21 + flick * 0.5)}, 1.6, mask);
        c.Circle(L(40.5, 20.8), 1.8, white);
        c.Set(static_cast<int>(L(41.3, 21).x), static_cast<int>(L(41.3, 21).y), mask);
        // The sack of loot over its shoulder, held by one hand.
        c.Ellipse(L(16, 28), 8, 6.5, sack, -10);
        c.Ellipse(L(14, 30), 4, 3, sackDark, -10);
        c.Polyline({L(21, 24), L(28, 30), L(30, 35)}, 2.2, dark);
        // The other arm reaches forward.
        c.Polyline({L(30, 40), L(35, 44 + flick * 0.4), L(38.5, 42.5)}, 2.2, dark);
        leg(0.0, skin);
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    return Animation(54, 72, k, 0, frames, {16});
}

// ---------------------------------------------------------------------------------------------
// The red berries: a pair of cherries on one stalk, swinging from the top.

GifPicture Berry() {
    Colours k;
    const auto line = k.Add(0x50, 0x08, 0x10);
    const auto red = k.Add(0xe0, 0x18, 0x28);
    const auto shade = k.Add(0xa0, 0x08, 0x1c);
    const auto shine = k.Add(0xff, 0xc8, 0xc8);
    const auto stalk = k.Add(0x4c, 0x8c, 0x20);
    const auto leaf = k.Add(0x58, 0xc0, 0x30);
    const auto vein = k.Add(0x38, 0x80, 0x20);
    // Swing angles: a pause at rest and at either end of the swing (the long frames).
    const double angles[10] = {0, 10, 18, 22, 12, 0, -12, -22, -18, -10};
    const std::vector<int> delays = {40, 20, 20, 40, 20, 40, 20, 40, 20, 20};
    std::vector<Canvas> frames;
    for (int f = 0; f < 10; ++f) {
        Canvas c(73, 48);
        const Pt pivot{36, 3};
        const auto P = [&](double x, double y) { return Rotate({x, y}, pivot, angles[f]); };
        c.Polyline({P(36, 3), P(33, 12), P(29, 22), P(27, 29)}, 1.8, stalk);
        c.Polyline({P(36, 3), P(40, 12), P(44, 22), P(46, 30)}, 1.8, stalk);
        c.Ellipse(P(43, 5), 7, 3, leaf, angles[f] - 18);
        c.Line(P(37, 4), P(49, 3), 1.0, vein);
        for (const Pt centre : {Pt{27, 36}, Pt{46, 37}}) {
            const Pt m = P(centre.x, centre.y);
            c.Circle(m, 8.5, red);
            c.Ellipse({m.x + 2.5, m.y + 2.5}, 5.5, 4.5, shade, 40);
            c.Circle(m, 6.5, red);
            c.Ellipse({m.x - 3.2, m.y - 3.2}, 1.8, 1.2, shine, -40);
        }
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    return Animation(73, 48, k, 0, frames, delays);
}

// ---------------------------------------------------------------------------------------------
// The banana, peeled from the top frame by frame. The box is 73 x 48 and repeats the 57-pixel
// picture across, so the fruit keeps to columns 16 to 56 and rows above 48.

GifPicture Banana() {
    Colours k;
    const auto line = k.Add(0x5a, 0x40, 0x08);
    const auto skin = k.Add(0xff, 0xdc, 0x28);
    const auto skinShade = k.Add(0xe0, 0xaa, 0x10);
    const auto inside = k.Add(0xff, 0xf4, 0xb8);
    const auto flesh = k.Add(0xfc, 0xf0, 0xc8);
    const auto fleshShade = k.Add(0xec, 0xd8, 0x98);
    const auto brown = k.Add(0x6c, 0x48, 0x18);
    // Where the peel has come to along the fruit (1 = still whole), frame by frame.
    const double peeled[6] = {1.0, 0.88, 0.74, 0.62, 0.52, 0.44};
    const auto centre = [](double u) { return Pt{32 + 7 * Sine(kPi * u), 43 - 37 * u}; };
    const auto radius = [](double u) {
        const double s = Sine(kPi * (0.08 + 0.84 * u));
        return 1.6 + 5.6 * std::sqrt(std::max(0.0, s));
    };
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        const double up = peeled[f];
        Canvas c(57, 57);
        // The fruit: a chain of discs along a gentle curve, skin below the peel line, flesh
        // above it.
        for (int i = 0; i <= 60; ++i) {
            const double u = i / 60.0;
            const Pt m = centre(u);
            if (u <= up) {
                c.Circle(m, radius(u), skin);
                c.Circle({m.x + 1.6, m.y + 0.2}, radius(u) * 0.45, skinShade);
            } else if (u < 0.96) {
                c.Circle(m, radius(u) * 0.82, flesh);
                c.Circle({m.x + 1.4, m.y}, radius(u) * 0.35, fleshShade);
            }
        }
        c.Circle(centre(0.01), 1.8, brown);
        if (f == 0) {
            const Pt top = centre(1.0);
            c.Line(top, {top.x - 1.5, top.y - 5}, 3.0, brown);
        }
        // Peeled strips hang down on either side and at the front; the longer the fruit is
        // bared, the longer they get.
        if (up < 1.0) {
            const double len = (1.0 - up) * 38;
            const Pt m = centre(up);
            const double r = radius(up);
            struct Flap {
                double side, spread, drop;
            };
            for (const Flap fl :
                 {Flap{-1, 0.42, 0.85}, Flap{1, 0.42, 0.85}, Flap{0.15, 0.08, 1.0}}) {
                const Pt root{m.x + fl.side * r * 0.7, m.y};
                const Pt mid{root.x + fl.side * len * fl.spread * 0.6, root.y - len * 0.15};
                const Pt tip{root.x + fl.side * len * fl.spread, root.y + len * fl.drop * 0.7};
                const bool front = fl.spread < 0.2;
                const double wdt = front ? 4.5 : 5.0;
                c.Polyline({root, mid, tip}, wdt, skin);
                c.Polyline({root, mid, tip}, wdt - 2.6, front ? skin : inside);
                c.Circle(tip, 1.4, brown);
            }
        }
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    GifPicture pic = Animation(57, 57, k, 0, frames, {10});
    // Only the first frame carries a control block (with the delay and the transparent colour);
    // the others are plain opaque images on the page's own colour.
    for (std::size_t i = 1; i < pic.frames.size(); ++i) {
        pic.frames[i].control = false;
    }
    return pic;
}

// ---------------------------------------------------------------------------------------------
// The hamburger with its fries, eaten bite by bite. The award box shows the left 73 x 48, which
// holds the burger; the fries stand beside it.

GifPicture Hamburger() {
    Colours k;
    const auto line = k.Add(0x40, 0x20, 0x08);
    const auto bun = k.Add(0xe8, 0x9c, 0x3c);
    const auto bunLight = k.Add(0xf8, 0xc8, 0x78);
    const auto seed = k.Add(0xff, 0xf6, 0xd8);
    const auto lettuce = k.Add(0x50, 0xc0, 0x28);
    const auto tomato = k.Add(0xe8, 0x30, 0x28);
    const auto cheese = k.Add(0xff, 0xc8, 0x10);
    const auto meat = k.Add(0x7a, 0x40, 0x1c);
    const auto meatDark = k.Add(0x52, 0x28, 0x10);
    const auto carton = k.Add(0xd8, 0x20, 0x20);
    const auto fry = k.Add(0xff, 0xe0, 0x40);
    const auto fryEdge = k.Add(0xe8, 0xb0, 0x20);
    const auto white = k.Add(0xff, 0xff, 0xff);
    // How far from the left the eaten edge has come, frame by frame (the first is whole).
    const double front[6] = {200, 66, 55, 44, 33, 22};
    const int friesLeft[6] = {9, 8, 6, 5, 3, 1};
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        Canvas c(151, 56);
        // Burger, from the bottom bun up.
        c.Ellipse({36, 40}, 31, 6, bun);
        c.FillRect(5, 36, 63, 4, bun);
        c.Ellipse({36, 33}, 33, 5, meat);
        for (int i = 0; i < 8; ++i) {
            c.Set(9 + 7 * i, 33 + (i % 2), meatDark);
            c.Set(12 + 7 * i, 35 - (i % 2), meatDark);
        }
        c.Polygon({{3, 28}, {69, 28}, {66, 31}, {58, 36}, {54, 31}, {24, 31}, {18, 36}, {13, 31}},
                  cheese);
        c.Ellipse({36, 27}, 32, 3.2, tomato);
        for (int i = 0; i < 12; ++i) {
            c.Circle({4.5 + 5.6 * i, 24.8 + (i % 2 ? 0.7 : -0.2)}, 3.3, lettuce);
        }
        c.Polygon({{4, 23},
                   {68, 23},
                   {67, 16},
                   {60, 9},
                   {48, 4.5},
                   {36, 3.5},
                   {24, 4.5},
                   {12, 9},
                   {5, 16}},
                  bun);
        c.Ellipse({28, 10}, 12, 4, bunLight, -8);
        for (const Pt s : {Pt{20, 13}, Pt{30, 8}, Pt{40, 10}, Pt{52, 9}, Pt{60, 15}, Pt{46, 16},
                           Pt{28, 17}, Pt{14, 18}}) {
            c.Ellipse(s, 1.5, 0.9, seed, 20);
        }
        // Bites out of the right-hand side: everything past the front goes, and the front
        // itself is a row of tooth-round scallops.
        if (f > 0) {
            for (int y = 0; y < 56; ++y) {
                for (int x = 0; x < 80; ++x) {
                    bool eaten = x + 0.5 > front[f];
                    for (int b = 0; b < 4 && !eaten; ++b) {
                        const double cy = 2 + 17 * b + (f % 2 ? 7 : 0);
                        const double dx = x + 0.5 - front[f];
                        const double dy = y + 0.5 - cy;
                        eaten = dx * dx + dy * dy < 10.0 * 10.0;
                    }
                    if (eaten) {
                        c.Set(x, y, 0);
                    }
                }
            }
            // A few crumbs below.
            for (int i = 0; i < 4; ++i) {
                c.FillRect(static_cast<int>(front[f]) + 9 + 4 * i, 43 + (i % 2) * 2, 2, 1, bun);
            }
        }
        // Fries in their carton; fewer each frame.
        const double fx[9] = {92, 120, 104, 132, 98, 126, 112, 108, 118};
        const double lean[9] = {-6, 5, -3, 7, -4, 3, 0, -1, 2};
        const double top[9] = {8, 6, 4, 10, 14, 12, 3, 12, 14};
        for (int i = 0; i < friesLeft[f]; ++i) {
            c.Line({fx[i] + lean[i], top[i]}, {fx[i], 34}, 4.4, fry);
            c.Line({fx[i] + lean[i] + 1.2, top[i] + 1}, {fx[i] + 1.2, 34}, 1.2, fryEdge);
        }
        c.Polygon({{86, 27}, {142, 27}, {136, 54}, {92, 54}}, carton);
        c.FillRect(90, 36, 49, 3, white);
        c.FillRect(91, 41, 47, 1, white);
        c.Outline(line);
        frames.push_back(std::move(c));
    }
    return Animation(151, 56, k, 30146, frames, {35, 20});
}

// ---------------------------------------------------------------------------------------------
// The wall: a brown band, orange ovals, a purple zigzag. Opaque; 90 of its 100 columns show.

GifPicture Wall() {
    Colours k;
    const auto brown = k.Add(0x8c, 0x54, 0x2c);
    const auto dark = k.Add(0x5c, 0x34, 0x18);
    const auto light = k.Add(0xa8, 0x6c, 0x3c);
    const auto orange = k.Add(0xff, 0x98, 0x20);
    const auto orangeLight = k.Add(0xff, 0xc8, 0x70);
    const auto orangeEdge = k.Add(0xc8, 0x60, 0x10);
    const auto purple = k.Add(0x80, 0x28, 0xa8);
    const auto purpleLight = k.Add(0xb8, 0x68, 0xe0);
    Canvas c(100, 400, brown);
    // Courses of stone.
    for (int y = 0; y < 400; y += 20) {
        c.FillRect(0, y, 100, 1, dark);
        c.FillRect(0, y + 1, 100, 1, light);
        for (int x = (y / 20) % 2 ? 12 : 32; x < 100; x += 40) {
            c.FillRect(x, y, 1, 20, dark);
        }
    }
    // Zigzag between columns 14 and 76, one turn every 40 rows.
    std::vector<Pt> zig;
    for (int i = -1; i <= 11; ++i) {
        zig.push_back({i % 2 ? 76.0 : 14.0, 40.0 * i});
    }
    c.Polyline(zig, 9, purple);
    std::vector<Pt> glint;
    for (const Pt p : zig) {
        glint.push_back({p.x - 1.5, p.y - 1.5});
    }
    c.Polyline(glint, 2.2, purpleLight);
    // Ovals in the bays the zigzag leaves.
    for (int i = 0; i <= 10; ++i) {
        const double x = i % 2 ? 26 : 64;
        const double y = 40.0 * i;
        c.Ellipse({x, y}, 9.5, 13.5, orangeEdge);
        c.Ellipse({x, y}, 8, 12, orange);
        c.Ellipse({x - 2.5, y - 4}, 2.5, 4, orangeLight);
    }
    // Dark edges frame the part that shows.
    c.FillRect(0, 0, 3, 400, dark);
    c.FillRect(87, 0, 3, 400, dark);
    GifPicture pic;
    pic.width = 100;
    pic.height = 400;
    pic.palette = k.Table();
    pic.frames.push_back(GifFrame{c, false, 0, false, 0});
    return pic;
}

// ---------------------------------------------------------------------------------------------
// The dog's house: a red kennel with a sign over the door and a bone, on a patch of grass.

GifPicture House() {
    Colours k;
    const auto line = k.Add(0x30, 0x18, 0x10);
    const auto wallRed = k.Add(0xc8, 0x40, 0x30);
    const auto plank = k.Add(0xa0, 0x30, 0x24);
    const auto roof = k.Add(0x5c, 0x3c, 0x90);
    const auto roofLight = k.Add(0x80, 0x60, 0xb8);
    const auto door = k.Add(0x28, 0x18, 0x18);
    const auto board = k.Add(0xf0, 0xd8, 0xa0);
    const auto letters = k.Add(0x6c, 0x30, 0x10);
    const auto grass = k.Add(0x48, 0xb0, 0x38);
    const auto grassDark = k.Add(0x2c, 0x84, 0x24);
    const auto bone = k.Add(0xfa, 0xf8, 0xf0);
    const auto boneShade = k.Add(0xd8, 0xd0, 0xc0);
    Canvas c(144, 130);
    // Grass.
    c.Ellipse({72, 116}, 70, 12, grass);
    for (int i = 0; i < 26; ++i) {
        const double x = 6 + 5.2 * i;
        const double h = 4 + (i * 7 % 5);
        c.Line({x, 110}, {x + (i % 2 ? 1.5 : -1.5), 110 - h}, 1.4, grass);
        c.Line({x + 2, 118}, {x + 3, 121}, 1.0, grassDark);
    }
    // Walls with planks.
    c.FillRect(26, 50, 92, 62, wallRed);
    for (int y = 58; y < 112; y += 9) {
        c.FillRect(26, y, 92, 1, plank);
    }
    // Door.
    c.FillRect(55, 80, 34, 32, door);
    c.Ellipse({72, 80}, 17, 14, door);
    // Roof.
    c.Polygon({{16, 56}, {72, 6}, {128, 56}, {120, 60}, {72, 18}, {24, 60}}, roof);
    c.Line({24, 52}, {72, 10}, 2.0, roofLight);
    c.Polygon({{34, 52}, {72, 18}, {110, 52}}, wallRed);
    for (int y = 40; y < 52; y += 9) {
        c.FillRect(40, y, 64, 1, plank);
    }
    // Sign on the gable.
    c.FillRect(50, 38, 44, 15, board);
    DrawText(c, 72 - TextWidth("DOG") / 2, 42, "DOG", letters);
    c.FillRect(56, 34, 2, 4, line);
    c.FillRect(86, 34, 2, 4, line);
    // The bone on the grass.
    c.Line({104, 118}, {126, 113}, 3.6, bone);
    for (const Pt end : {Pt{103, 116.5}, Pt{103.5, 120.5}, Pt{126.5, 111}, Pt{127, 115}}) {
        c.Circle(end, 2.5, bone);
    }
    c.Line({106, 119.5}, {124, 115.3}, 1.0, boneShade);
    c.Outline(line);
    GifPicture pic = Animation(144, 130, k, std::nullopt, {c}, {0});
    pic.frames[0].disposal = 0;
    return pic;
}

} // namespace

std::vector<NamedPicture> GamePictures() {
    std::vector<NamedPicture> out;
    const GifPicture dog = DogRight();
    out.push_back({"dogr.gif", dog});
    out.push_back({"dogl.gif", MirrorPicture(dog, 35, 36, 36, 2)});
    const GifPicture fish = FishRight();
    out.push_back({"fish1.gif", fish});
    out.push_back({"fish2.gif", MirrorPicture(fish, 45, 46, 34, 8)});
    const GifPicture cat = CatRight();
    out.push_back({"cat1r.gif", cat});
    out.push_back({"cat1l.gif", MirrorPicture(cat, 80, 85, 41, 10)});
    const GifPicture dino = DinoRight();
    out.push_back({"dino1r.gif", dino});
    out.push_back({"dino1l.gif", MirrorPicture(dino, 80, 80, 30, 25)});
    const GifPicture big = BigDinoRight();
    out.push_back({"bigdino2r.gif", big});
    out.push_back({"bigdino2l.gif", MirrorPicture(big, 120, 122, 92, 1)});
    const GifPicture thief = ThiefRight();
    out.push_back({"thief1.gif", thief});
    out.push_back({"thief2.gif", MirrorPicture(thief, 54, 54, 72, 16)});
    out.push_back({"berry.gif", Berry()});
    out.push_back({"banana.gif", Banana()});
    out.push_back({"hamburg.gif", Hamburger()});
    out.push_back({"wall.gif", Wall()});
    out.push_back({"house1.gif", House()});
    return out;
}

} // namespace art
