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
    Colours() : pal_{kPage} {}
    std::uint8_t add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        pal_.push_back({r, g, b});
        return static_cast<std::uint8_t>(pal_.size() - 1);
    }
    const Palette& palette() const { return pal_; }

  private:
    Palette pal_;
};

double wave(double turns) {
    return sine(kTwoPi * turns);
}

GifPicture animation(int w, int h, const Colours& colours, std::optional<int> loops,
                     const std::vector<Canvas>& frames, const std::vector<int>& delays) {
    GifPicture pic;
    pic.width = w;
    pic.height = h;
    pic.palette = colours.palette();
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
GifPicture mirrorPicture(const GifPicture& src, int span, int w, int h, int delay) {
    GifPicture out = src;
    out.width = w;
    out.height = h;
    for (GifFrame& f : out.frames) {
        Canvas c(w, h);
        c.draw(f.image.mirrored(span), 0, 0);
        f.image = std::move(c);
        f.delay = delay;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The dog: a grey terrier with a red collar, trotting to the right. 35 x 35 shows on Level I.

GifPicture dogRight() {
    Colours k;
    const auto line = k.add(0x2a, 0x2a, 0x33);
    const auto grey = k.add(0x9c, 0x9e, 0xa6);
    const auto dark = k.add(0x6b, 0x6d, 0x78);
    const auto light = k.add(0xd6, 0xd8, 0xdc);
    const auto red = k.add(0xe0, 0x1c, 0x24);
    const auto gold = k.add(0xff, 0xd0, 0x30);
    const auto black = k.add(0x10, 0x10, 0x14);
    const auto white = k.add(0xff, 0xff, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        const double t = f / 6.0;
        const double bob = (f % 3 == 1) ? -1 : 0;
        const double swing = 4.5 * wave(t);
        Canvas c(36, 36);
        const auto P = [&](double x, double y) { return Pt{x, y + bob}; };
        // Far legs first, a shade darker.
        c.line(P(10, 22), {10 - swing, 32}, 3.2, dark);
        c.line(P(23, 22), {23 + swing, 32}, 3.2, dark);
        // Tail held high, wagging.
        const double wag = 2.2 * wave(2 * t);
        c.line(P(7, 17), P(3 + wag, 7), 3.0, grey);
        c.line(P(3 + wag, 7), P(3.5 + wag, 5), 2.2, dark);
        // Body and neck.
        c.ellipse(P(15, 19), 10, 6, grey);
        c.ellipse(P(16, 22), 7, 2.6, light);
        c.polygon({P(18, 15), P(24, 8), P(29, 13), P(25, 22)}, grey);
        // Near legs.
        c.line(P(12, 23), {12 + swing, 32}, 3.6, grey);
        c.line(P(24, 23), {24 - swing, 32}, 3.6, grey);
        c.ellipse({13.5 + swing, 32.5}, 2.2, 1.3, grey);
        c.ellipse({25.5 - swing, 32.5}, 2.2, 1.3, grey);
        // Head: a boxy terrier snout with a beard.
        c.ellipse(P(26, 10), 5.2, 4.8, grey);
        c.polygon({P(27, 7), P(32, 7.5), P(33.6, 10), P(33.6, 13.5), P(27, 14)}, grey);
        c.polygon({P(27.5, 12.5), P(33.4, 12.5), P(32, 16.5), P(28, 16.5)}, light);
        c.polygon({P(21.5, 7.5), P(23, 1.2), P(27.5, 2.5), P(27, 5.5)}, dark);
        c.ellipse(P(32.8, 8.8), 1.3, 1.2, black);
        c.fillRect(29, static_cast<int>(7 + bob), 1, 2, black);
        c.fillRect(28, static_cast<int>(6 + bob), 3, 1, light);
        c.set(32, static_cast<int>(8 + bob), white);
        // The red collar with its tag.
        c.line(P(21.2, 12.6), P(24.2, 18.6), 2.6, red);
        c.ellipse(P(24.5, 20.5), 1.1, 1.1, gold);
        c.outline(line);
        frames.push_back(std::move(c));
    }
    return animation(36, 36, k, 1000, frames, {2});
}

// ---------------------------------------------------------------------------------------------
// The fish: blue, facing right, tail sweeping, a bubble rising. 45 x 35 shows (the top row
// repeats at the bottom, so it stays empty).

GifPicture fishRight() {
    Colours k;
    const auto line = k.add(0x10, 0x20, 0x50);
    const auto blue = k.add(0x2a, 0x6c, 0xe8);
    const auto deep = k.add(0x1a, 0x40, 0xa8);
    const auto pale = k.add(0x9c, 0xd0, 0xff);
    const auto white = k.add(0xff, 0xff, 0xff);
    const auto black = k.add(0x08, 0x08, 0x10);
    const auto bubble = k.add(0xc8, 0xec, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 16; ++f) {
        const double t = f / 16.0;
        const double sw = wave(2 * t);
        Canvas c(46, 34);
        // Tail, swinging up and down around the body's end.
        const double ty = 4.5 * sw;
        c.polygon({{13, 17}, {2.5, 6.5 + ty}, {5.5, 17 + ty * 0.5}, {2.5, 27.5 + ty}}, deep);
        c.line({10, 17}, {4, 10 + ty}, 1.0, blue);
        c.line({10, 17}, {4, 24 + ty}, 1.0, blue);
        // Fins.
        c.polygon({{16, 9}, {22, 2.5}, {30, 4}, {31, 9}}, deep);
        c.polygon({{20, 25}, {25, 31}, {28, 24}}, deep);
        // Body.
        c.ellipse({25, 17}, 15.5, 10, blue);
        c.ellipse({27, 21.5}, 11, 4.5, pale);
        // Scales: a few darker arcs.
        for (int s = 0; s < 3; ++s) {
            c.line({15.0 + 5 * s, 13}, {17.0 + 5 * s, 15}, 1.0, deep);
            c.line({17.5 + 5 * s, 17}, {19.5 + 5 * s, 19}, 1.0, deep);
        }
        // Pectoral fin flapping.
        const double fl = 1.5 * wave(2 * t + 0.25);
        c.polygon({{28, 18}, {22, 20 + fl}, {23, 23 + fl}}, deep);
        // Eye and mouth.
        c.circle({34, 13.5}, 3.6, white);
        c.circle({35, 13.5}, 1.8, black);
        c.set(34, 12, white);
        c.line({38.5, 20}, {40.5, 19.3}, 1.0, line);
        // A bubble rising from the mouth, once a cycle.
        const double by = 20 - 18 * t;
        const double br = 1.4 + 1.2 * t;
        if (t > 0.05) {
            c.circle({41 + 0.8 * wave(3 * t), by}, br, bubble);
        }
        c.outline(line);
        // The top row stays empty: the 35-pixel box repeats it under the fish.
        for (int x = 0; x < 46; ++x) {
            c.set(x, 0, 0);
        }
        frames.push_back(std::move(c));
    }
    return animation(46, 34, k, 0, frames, {8});
}

// ---------------------------------------------------------------------------------------------
// The big cat: a black panther galloping right, three strides a cycle. The box shows 80 x 40,
// so the figure keeps off the last five columns and the last row.

GifPicture catRight() {
    Colours k;
    const auto line = k.add(0x00, 0x00, 0x00);
    const auto coat = k.add(0x26, 0x26, 0x30);
    const auto sheen = k.add(0x4c, 0x4e, 0x60);
    const auto far = k.add(0x16, 0x16, 0x1c);
    const auto eye = k.add(0xc8, 0xf0, 0x28);
    const auto mouth = k.add(0xd0, 0x30, 0x40);
    const auto white = k.add(0xff, 0xff, 0xff);
    std::vector<Canvas> frames;
    for (int f = 0; f < 19; ++f) {
        const double p = 3.0 * f / 19.0; // three strides
        const double s = wave(p);
        const double c2 = wave(p + 0.25);
        const double rise = 2.0 * wave(2 * p);
        const double pitch = 4.0 * s;
        Canvas c(85, 41);
        const Pt mid{40, 20};
        const auto P = [&](double x, double y) { return rotate({x, y - rise * 0.5}, mid, pitch); };
        // A leg: two segments, the upper one swinging by `a` degrees, the lower bending back.
        const auto leg = [&](Pt top, double a, double bend, double width, std::uint8_t col) {
            const Pt knee = rotate({top.x, top.y + 9}, top, a);
            const Pt foot = rotate({knee.x, knee.y + 9}, knee, a + bend);
            c.line(top, knee, width, col);
            c.line(knee, foot, width * 0.8, col);
            c.ellipse({foot.x + 1.5, foot.y}, 2.4, 1.5, col);
        };
        // Far legs.
        leg(P(60, 25), -40 * s - 5, 25 + 15 * c2, 4.2, far);
        leg(P(22, 24), 40 * s + 5, -20 - 15 * c2, 4.6, far);
        // Tail: a long curve that lashes.
        std::vector<Pt> tail;
        for (int i = 0; i <= 8; ++i) {
            const double u = i / 8.0;
            tail.push_back(P(18 - 16 * u, 17 - 10 * u + 3 * wave(p + u) * u));
        }
        c.polyline(tail, 3.0, coat);
        // Body, chest and haunch.
        c.ellipse(P(39, 20), 21, 7.5, coat);
        c.ellipse(P(56, 20), 10, 8.5, coat);
        c.ellipse(P(24, 20), 9, 8, coat);
        c.line(P(26, 14), P(52, 14), 2.0, sheen);
        // Head.
        c.polygon({P(60, 15), P(65, 10), P(68, 22), P(60, 25)}, coat);
        c.ellipse(P(69, 14), 7.5, 6.2, coat);
        c.ellipse(P(75, 17), 4.3, 3.6, coat);
        c.ellipse(P(65.5, 8.5), 2.4, 2.4, coat);
        c.polygon({P(71, 18.5), P(79, 18.5), P(76, 21.5)}, mouth);
        c.set(static_cast<int>(P(74, 19).x), static_cast<int>(P(74, 19).y), white);
        c.ellipse(P(71, 12.5), 1.8, 1.3, eye);
        c.ellipse(P(78, 15.5), 1.2, 1.0, far);
        // Near legs.
        leg(P(57, 24), 45 * s, 20 + 15 * c2, 4.8, coat);
        leg(P(26, 24), -45 * s, -25 - 15 * c2, 5.2, coat);
        c.outline(line);
        // Keep to the part that shows.
        for (int y = 0; y < 41; ++y) {
            for (int x = 80; x < 85; ++x) {
                c.set(x, y, 0);
            }
        }
        for (int x = 0; x < 85; ++x) {
            c.set(x, 40, 0);
        }
        frames.push_back(std::move(c));
    }
    return animation(85, 41, k, 0, frames, {10});
}

// ---------------------------------------------------------------------------------------------
// The small dinosaur: green, facing right, breathing a burst of fire once a cycle.

GifPicture dinoRight() {
    Colours k;
    const auto line = k.add(0x14, 0x3c, 0x14);
    const auto green = k.add(0x3c, 0xb4, 0x3c);
    const auto dark = k.add(0x24, 0x80, 0x2c);
    const auto belly = k.add(0xc8, 0xe8, 0x78);
    const auto spike = k.add(0xf0, 0x90, 0x20);
    const auto black = k.add(0x08, 0x08, 0x08);
    const auto white = k.add(0xff, 0xff, 0xff);
    const auto red = k.add(0xe8, 0x28, 0x10);
    const auto orange = k.add(0xff, 0x90, 0x10);
    const auto yellow = k.add(0xff, 0xee, 0x50);
    const auto smoke = k.add(0xa8, 0xa8, 0xa8);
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
        c.polygon({P(10, 15), P(0.5, 25), P(3, 26), P(14, 23)}, green);
        c.line(P(13, 21), {11, 27.5}, 3.4, dark);
        c.line(P(20, 21), {21, 27.5}, 3.8, green);
        c.ellipse({12.5, 27.8}, 2.6, 1.4, dark);
        c.ellipse({22.5, 27.8}, 2.8, 1.4, green);
        // Body with spikes along the back.
        for (int s = 0; s < 4; ++s) {
            const double x = 9 + 4.5 * s;
            c.polygon({P(x - 2, 12 - s * 0.6), P(x + 0.5, 6 - s * 0.8), P(x + 2.5, 12 - s * 0.8)},
                      spike);
        }
        c.ellipse(P(17, 17), 10, 7, green);
        c.ellipse(P(19, 20), 6, 3.3, belly);
        c.line(P(24, 17), P(27.5, 20), 2.0, dark); // little arm
        // Neck and head.
        c.polygon({P(21, 12), P(26, 5), P(30, 9), P(27, 18)}, green);
        c.ellipse(P(29, 7), 6, 4.6, green);
        if (open) {
            c.polygon({P(29, 7), P(37.5, 5), P(37.5, 8.3), P(31, 8.6)}, green);
            c.polygon({P(29, 10), P(36.5, 12.5), P(35, 14), P(28, 13)}, green);
            c.polygon({P(31, 8.6), P(37, 8.6), P(36, 12.2), P(30, 10.5)}, red);
        } else {
            c.polygon({P(29, 5), P(37.5, 6), P(37.5, 11), P(29, 12)}, green);
        }
        c.set(37, static_cast<int>(6 + bob), dark);
        c.circle(P(29.8, 4.8), 1.7, white);
        c.set(30, static_cast<int>(4 + bob), black);
        c.set(30, static_cast<int>(5 + bob), black);
        c.outline(line);
        // The flame: overlapping puffs, red outside, then orange, a yellow core.
        if (reach[f] > 0) {
            const int n = static_cast<int>(14 * reach[f]);
            for (int layer = 0; layer < 3; ++layer) {
                for (int i = 0; i <= n; ++i) {
                    const double u = i / 14.0;
                    const double jitter = noise.bipolar();
                    const double x = 39 + 33 * u;
                    const double y = 10.5 + 3 * u + 1.2 * jitter;
                    // Widening from the mouth, rounded off at the far end.
                    double r = (1.8 + 6.5 * u) * std::min(1.0, (1.08 - u) * 4) + 0.8 * jitter;
                    r *= layer == 0 ? 1.0 : layer == 1 ? 0.68 : 0.38;
                    fire.circle({x, y}, std::max(r, 0.8),
                                layer == 0   ? red
                                : layer == 1 ? orange
                                             : yellow);
                }
            }
        } else if (reach[f] < 0) {
            const double d = -reach[f];
            for (int i = 0; i < 3; ++i) {
                fire.circle({44 + 12 * i + 8 * d, 9 + 2 * i - 2 * d}, 2.2 + i + d * 0.6, smoke);
            }
        }
        // The fire stays inside the picture so nothing is cut off at its edges.
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (fire.at(x, y) != 0 && c.at(x, y) == 0 && x < 79 && y > 0 && y < 29) {
                    c.set(x, y, fire.at(x, y));
                }
            }
        }
        frames.push_back(std::move(c));
    }
    return animation(80, 30, k, 0, frames, {25});
}

// ---------------------------------------------------------------------------------------------
// The big dinosaur: a green tyrannosaur walking right, one stride a cycle.

GifPicture bigDinoRight() {
    Colours k;
    const auto line = k.add(0x10, 0x38, 0x10);
    const auto green = k.add(0x48, 0xb0, 0x38);
    const auto dark = k.add(0x2c, 0x7c, 0x24);
    const auto belly = k.add(0xcc, 0xe6, 0x80);
    const auto spot = k.add(0x34, 0x90, 0x2c);
    const auto white = k.add(0xff, 0xff, 0xff);
    const auto black = k.add(0x08, 0x08, 0x08);
    const auto mouth = k.add(0xb0, 0x20, 0x28);
    std::vector<Canvas> frames;
    for (int f = 0; f < 12; ++f) {
        const double t = f / 12.0;
        const double bob = -1.5 * wave(2 * t + 0.25);
        Canvas c(120, 90);
        const auto P = [&](double x, double y) { return Pt{x, y + bob}; };
        // A leg from the hip to a foot that pushes back on the ground and lifts to swing ahead.
        const auto leg = [&](double phase, std::uint8_t col, std::uint8_t thigh) {
            const double a = kTwoPi * (t + phase);
            const Pt hip = P(58, 58);
            const double lift = std::max(0.0, -sine(a)) * 8;
            const Pt foot{58 + 14 * cosine(a), 84 - lift};
            const Pt knee{(hip.x + foot.x) / 2 + 7, (hip.y + foot.y) / 2 - 2};
            c.ellipse({(hip.x + knee.x) / 2, (hip.y + knee.y) / 2}, 10, 7, thigh, -60);
            c.line(knee, foot, 7, col);
            c.ellipse({foot.x + 4, foot.y + 1.5}, 7, 2.8, col);
            c.set(static_cast<int>(foot.x + 11), static_cast<int>(foot.y + 2), white);
        };
        leg(0.5, dark, dark);
        // Tail, swaying a little.
        const double sway = 2.5 * wave(t);
        c.polygon({P(44, 36), P(14, 55 + sway), P(2, 64 + 2 * sway), P(5, 67 + 2 * sway),
                   P(20, 63 + sway), P(48, 60)},
                  green);
        // Body.
        c.ellipse(P(60, 47), 26, 17, green, -18);
        c.ellipse(P(67, 55), 15, 7.5, belly, -25);
        c.ellipse(P(52, 40), 4, 3, spot);
        c.ellipse(P(43, 46), 3, 2.5, spot);
        c.ellipse(P(60, 34), 3.5, 2.4, spot);
        // Plates along the ridge of the back, each standing out from the body's outline.
        for (const double deg : {150.0, 128.0, 108.0, 90.0, 74.0}) {
            const double a = deg * kPi / 180;
            const Pt base = rotate({60 + 26 * cosine(a), 47 - 17 * sine(a)}, {60, 47}, -18);
            const Pt along =
                rotate({60 + 26 * cosine(a + 0.12), 47 - 17 * sine(a + 0.12)}, {60, 47}, -18);
            const Pt back =
                rotate({60 + 26 * cosine(a - 0.12), 47 - 17 * sine(a - 0.12)}, {60, 47}, -18);
            const Pt tip{60 + (base.x - 60) * 1.28, 47 + (base.y - 47) * 1.28};
            c.polygon({P(along.x, along.y + 1), P(tip.x, tip.y), P(back.x, back.y + 1)}, dark);
        }
        // Neck and head.
        c.polygon({P(72, 36), P(86, 18), P(98, 30), P(86, 54)}, green);
        c.ellipse(P(94, 21), 14, 10, green);
        c.polygon({P(94, 12), P(114, 14), P(116, 20), P(115, 27), P(96, 29)}, green);
        // Jaw opens and shuts as it walks.
        const double jaw = 2.5 + 2.5 * wave(t);
        c.polygon({P(96, 27), P(113, 27), P(113, 29 + jaw), P(95, 32 + jaw)}, mouth);
        c.polygon({P(92, 29), P(95, 31 + jaw), P(112, 29.5 + jaw), P(110, 34 + jaw), P(92, 36)},
                  green);
        for (int i = 0; i < 5; ++i) {
            const double x = 99 + 3.2 * i;
            c.polygon({P(x, 27), P(x + 2.4, 27), P(x + 1.2, 29.5)}, white);
        }
        c.ellipse(P(96, 15.5), 3.4, 3.2, white);
        c.ellipse(P(97, 15.8), 1.6, 2.0, black);
        c.line(P(92, 11.5), P(99, 12.5), 1.6, dark);
        c.set(static_cast<int>(112), static_cast<int>(17 + bob), black);
        // Small arm.
        c.polyline({P(80, 48), P(86, 55), P(90, 53)}, 3.2, dark);
        leg(0.0, green, green);
        c.outline(line);
        frames.push_back(std::move(c));
    }
    return animation(120, 90, k, 0, frames, {8});
}

// ---------------------------------------------------------------------------------------------
// The thief: a small orange running dinosaur with a bandit's mask and a sack of loot, running
// to the right and down the screen.

GifPicture thiefRight() {
    Colours k;
    const auto line = k.add(0x40, 0x18, 0x08);
    const auto skin = k.add(0xf0, 0x8c, 0x28);
    const auto dark = k.add(0xb8, 0x5c, 0x18);
    const auto belly = k.add(0xff, 0xd8, 0x90);
    const auto mask = k.add(0x18, 0x18, 0x20);
    const auto white = k.add(0xff, 0xff, 0xff);
    const auto sack = k.add(0x9c, 0x78, 0x50);
    const auto sackDark = k.add(0x70, 0x54, 0x34);
    std::vector<Canvas> frames;
    for (int f = 0; f < 5; ++f) {
        const double t = f / 5.0;
        Canvas c(54, 72);
        const double bob = 1.5 * wave(2 * t);
        const Pt hip{17, 40 + bob};
        // The upper body, drawn upright about its hip at (20, 40), leans 35 degrees nose-down as
        // it dashes down and right; the legs keep to the ground.
        const auto L = [&](double x, double y) {
            const Pt r = rotate({x, y}, {20, 40}, 35);
            return Pt{hip.x + (r.x - 20) * 0.92, hip.y + (r.y - 40) * 0.92};
        };
        const auto leg = [&](double phase, std::uint8_t col) {
            const double a = kTwoPi * (t + phase);
            const Pt foot{hip.x + 6 + 12 * cosine(a), 68 - std::max(0.0, -sine(a)) * 8};
            const Pt knee{(hip.x + foot.x) / 2 + 6, (hip.y + foot.y) / 2 - 3};
            c.line(hip, knee, 5.5, col);
            c.line(knee, foot, 3.0, col);
            c.line(foot, {foot.x + 4.5, foot.y + 0.5}, 2.6, col);
        };
        leg(0.5, dark);
        // Tail held out behind, tapering to a point, with spines along its top.
        const double flick = 2 * wave(t);
        c.polygon({L(14, 35.5), L(1, 40 + flick), L(14, 45)}, skin);
        for (const double x : {5.0, 9.0}) {
            const double y = 40 + flick * (14 - x) / 13 - (x - 1) * 4.5 / 13;
            c.polygon({L(x - 1.8, y + 0.6), L(x - 0.5, y - 3), L(x + 1.8, y - 0.2)}, dark);
        }
        // Body.
        c.ellipse(L(22, 38), 11, 8, skin);
        c.ellipse(L(23, 42.5), 7, 3, belly);
        // Neck and a big head, with a grin.
        c.polygon({L(27, 33), L(33, 25), L(39, 28), L(33, 41)}, skin);
        c.ellipse(L(38, 23), 8, 7, skin);
        c.ellipse(L(45, 26), 5.5, 4, skin);
        for (const double x : {33.0, 36.5}) {
            c.polygon({L(x - 2, 17.5), L(x - 1, 13.5), L(x + 1.5, 17)}, dark);
        }
        c.polyline({L(40, 28), L(45, 29), L(49, 27.5)}, 1.0, line);
        c.set(static_cast<int>(L(45, 29.8).x), static_cast<int>(L(45, 29.8).y), white);
        c.set(static_cast<int>(L(48, 24).x), static_cast<int>(L(48, 24).y), line);
        // The bandit's mask across the eyes, its ends flying behind.
        c.polygon({L(31, 18), L(45, 19), L(45, 23), L(31, 23)}, mask);
        c.polyline({L(31, 20), L(27, 19 + flick * 0.5), L(25, 21 + flick * 0.5)}, 1.6, mask);
        c.circle(L(40.5, 20.8), 1.8, white);
        c.set(static_cast<int>(L(41.3, 21).x), static_cast<int>(L(41.3, 21).y), mask);
        // The sack of loot over its shoulder, held by one hand.
        c.ellipse(L(16, 28), 8, 6.5, sack, -10);
        c.ellipse(L(14, 30), 4, 3, sackDark, -10);
        c.polyline({L(21, 24), L(28, 30), L(30, 35)}, 2.2, dark);
        // The other arm reaches forward.
        c.polyline({L(30, 40), L(35, 44 + flick * 0.4), L(38.5, 42.5)}, 2.2, dark);
        leg(0.0, skin);
        c.outline(line);
        frames.push_back(std::move(c));
    }
    return animation(54, 72, k, 0, frames, {16});
}

// ---------------------------------------------------------------------------------------------
// The red berries: a pair of cherries on one stalk, swinging from the top.

GifPicture berry() {
    Colours k;
    const auto line = k.add(0x50, 0x08, 0x10);
    const auto red = k.add(0xe0, 0x18, 0x28);
    const auto shade = k.add(0xa0, 0x08, 0x1c);
    const auto shine = k.add(0xff, 0xc8, 0xc8);
    const auto stalk = k.add(0x4c, 0x8c, 0x20);
    const auto leaf = k.add(0x58, 0xc0, 0x30);
    const auto vein = k.add(0x38, 0x80, 0x20);
    // Swing angles: a pause at rest and at either end of the swing (the long frames).
    const double angles[10] = {0, 10, 18, 22, 12, 0, -12, -22, -18, -10};
    const std::vector<int> delays = {40, 20, 20, 40, 20, 40, 20, 40, 20, 20};
    std::vector<Canvas> frames;
    for (int f = 0; f < 10; ++f) {
        Canvas c(73, 48);
        const Pt pivot{36, 3};
        const auto P = [&](double x, double y) { return rotate({x, y}, pivot, angles[f]); };
        c.polyline({P(36, 3), P(33, 12), P(29, 22), P(27, 29)}, 1.8, stalk);
        c.polyline({P(36, 3), P(40, 12), P(44, 22), P(46, 30)}, 1.8, stalk);
        c.ellipse(P(43, 5), 7, 3, leaf, angles[f] - 18);
        c.line(P(37, 4), P(49, 3), 1.0, vein);
        for (const Pt centre : {Pt{27, 36}, Pt{46, 37}}) {
            const Pt m = P(centre.x, centre.y);
            c.circle(m, 8.5, red);
            c.ellipse({m.x + 2.5, m.y + 2.5}, 5.5, 4.5, shade, 40);
            c.circle(m, 6.5, red);
            c.ellipse({m.x - 3.2, m.y - 3.2}, 1.8, 1.2, shine, -40);
        }
        c.outline(line);
        frames.push_back(std::move(c));
    }
    return animation(73, 48, k, 0, frames, delays);
}

// ---------------------------------------------------------------------------------------------
// The banana, peeled from the top frame by frame. The box is 73 x 48 and repeats the 57-pixel
// picture across, so the fruit keeps to columns 16 to 56 and rows above 48.

GifPicture banana() {
    Colours k;
    const auto line = k.add(0x5a, 0x40, 0x08);
    const auto skin = k.add(0xff, 0xdc, 0x28);
    const auto skinShade = k.add(0xe0, 0xaa, 0x10);
    const auto inside = k.add(0xff, 0xf4, 0xb8);
    const auto flesh = k.add(0xfc, 0xf0, 0xc8);
    const auto fleshShade = k.add(0xec, 0xd8, 0x98);
    const auto brown = k.add(0x6c, 0x48, 0x18);
    // Where the peel has come to along the fruit (1 = still whole), frame by frame.
    const double peeled[6] = {1.0, 0.88, 0.74, 0.62, 0.52, 0.44};
    const auto centre = [](double u) { return Pt{32 + 7 * sine(kPi * u), 43 - 37 * u}; };
    const auto radius = [](double u) {
        const double s = sine(kPi * (0.08 + 0.84 * u));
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
                c.circle(m, radius(u), skin);
                c.circle({m.x + 1.6, m.y + 0.2}, radius(u) * 0.45, skinShade);
            } else if (u < 0.96) {
                c.circle(m, radius(u) * 0.82, flesh);
                c.circle({m.x + 1.4, m.y}, radius(u) * 0.35, fleshShade);
            }
        }
        c.circle(centre(0.01), 1.8, brown);
        if (f == 0) {
            const Pt top = centre(1.0);
            c.line(top, {top.x - 1.5, top.y - 5}, 3.0, brown);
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
                c.polyline({root, mid, tip}, wdt, skin);
                c.polyline({root, mid, tip}, wdt - 2.6, front ? skin : inside);
                c.circle(tip, 1.4, brown);
            }
        }
        c.outline(line);
        frames.push_back(std::move(c));
    }
    GifPicture pic = animation(57, 57, k, 0, frames, {10});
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

GifPicture hamburger() {
    Colours k;
    const auto line = k.add(0x40, 0x20, 0x08);
    const auto bun = k.add(0xe8, 0x9c, 0x3c);
    const auto bunLight = k.add(0xf8, 0xc8, 0x78);
    const auto seed = k.add(0xff, 0xf6, 0xd8);
    const auto lettuce = k.add(0x50, 0xc0, 0x28);
    const auto tomato = k.add(0xe8, 0x30, 0x28);
    const auto cheese = k.add(0xff, 0xc8, 0x10);
    const auto meat = k.add(0x7a, 0x40, 0x1c);
    const auto meatDark = k.add(0x52, 0x28, 0x10);
    const auto carton = k.add(0xd8, 0x20, 0x20);
    const auto fry = k.add(0xff, 0xe0, 0x40);
    const auto fryEdge = k.add(0xe8, 0xb0, 0x20);
    const auto white = k.add(0xff, 0xff, 0xff);
    // How far from the left the eaten edge has come, frame by frame (the first is whole).
    const double front[6] = {200, 66, 55, 44, 33, 22};
    const int friesLeft[6] = {9, 8, 6, 5, 3, 1};
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) {
        Canvas c(151, 56);
        // Burger, from the bottom bun up.
        c.ellipse({36, 40}, 31, 6, bun);
        c.fillRect(5, 36, 63, 4, bun);
        c.ellipse({36, 33}, 33, 5, meat);
        for (int i = 0; i < 8; ++i) {
            c.set(9 + 7 * i, 33 + (i % 2), meatDark);
            c.set(12 + 7 * i, 35 - (i % 2), meatDark);
        }
        c.polygon({{3, 28}, {69, 28}, {66, 31}, {58, 36}, {54, 31}, {24, 31}, {18, 36}, {13, 31}},
                  cheese);
        c.ellipse({36, 27}, 32, 3.2, tomato);
        for (int i = 0; i < 12; ++i) {
            c.circle({4.5 + 5.6 * i, 24.8 + (i % 2 ? 0.7 : -0.2)}, 3.3, lettuce);
        }
        c.polygon({{4, 23},
                   {68, 23},
                   {67, 16},
                   {60, 9},
                   {48, 4.5},
                   {36, 3.5},
                   {24, 4.5},
                   {12, 9},
                   {5, 16}},
                  bun);
        c.ellipse({28, 10}, 12, 4, bunLight, -8);
        for (const Pt s : {Pt{20, 13}, Pt{30, 8}, Pt{40, 10}, Pt{52, 9}, Pt{60, 15}, Pt{46, 16},
                           Pt{28, 17}, Pt{14, 18}}) {
            c.ellipse(s, 1.5, 0.9, seed, 20);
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
                        c.set(x, y, 0);
                    }
                }
            }
            // A few crumbs below.
            for (int i = 0; i < 4; ++i) {
                c.fillRect(static_cast<int>(front[f]) + 9 + 4 * i, 43 + (i % 2) * 2, 2, 1, bun);
            }
        }
        // Fries in their carton; fewer each frame.
        const double fx[9] = {92, 120, 104, 132, 98, 126, 112, 108, 118};
        const double lean[9] = {-6, 5, -3, 7, -4, 3, 0, -1, 2};
        const double top[9] = {8, 6, 4, 10, 14, 12, 3, 12, 14};
        for (int i = 0; i < friesLeft[f]; ++i) {
            c.line({fx[i] + lean[i], top[i]}, {fx[i], 34}, 4.4, fry);
            c.line({fx[i] + lean[i] + 1.2, top[i] + 1}, {fx[i] + 1.2, 34}, 1.2, fryEdge);
        }
        c.polygon({{86, 27}, {142, 27}, {136, 54}, {92, 54}}, carton);
        c.fillRect(90, 36, 49, 3, white);
        c.fillRect(91, 41, 47, 1, white);
        c.outline(line);
        frames.push_back(std::move(c));
    }
    return animation(151, 56, k, 30146, frames, {35, 20});
}

// ---------------------------------------------------------------------------------------------
// The wall: a brown band, orange ovals, a purple zigzag. Opaque; 90 of its 100 columns show.

GifPicture wall() {
    Colours k;
    const auto brown = k.add(0x8c, 0x54, 0x2c);
    const auto dark = k.add(0x5c, 0x34, 0x18);
    const auto light = k.add(0xa8, 0x6c, 0x3c);
    const auto orange = k.add(0xff, 0x98, 0x20);
    const auto orangeLight = k.add(0xff, 0xc8, 0x70);
    const auto orangeEdge = k.add(0xc8, 0x60, 0x10);
    const auto purple = k.add(0x80, 0x28, 0xa8);
    const auto purpleLight = k.add(0xb8, 0x68, 0xe0);
    Canvas c(100, 400, brown);
    // Courses of stone.
    for (int y = 0; y < 400; y += 20) {
        c.fillRect(0, y, 100, 1, dark);
        c.fillRect(0, y + 1, 100, 1, light);
        for (int x = (y / 20) % 2 ? 12 : 32; x < 100; x += 40) {
            c.fillRect(x, y, 1, 20, dark);
        }
    }
    // Zigzag between columns 14 and 76, one turn every 40 rows.
    std::vector<Pt> zig;
    for (int i = -1; i <= 11; ++i) {
        zig.push_back({i % 2 ? 76.0 : 14.0, 40.0 * i});
    }
    c.polyline(zig, 9, purple);
    std::vector<Pt> glint;
    for (const Pt p : zig) {
        glint.push_back({p.x - 1.5, p.y - 1.5});
    }
    c.polyline(glint, 2.2, purpleLight);
    // Ovals in the bays the zigzag leaves.
    for (int i = 0; i <= 10; ++i) {
        const double x = i % 2 ? 26 : 64;
        const double y = 40.0 * i;
        c.ellipse({x, y}, 9.5, 13.5, orangeEdge);
        c.ellipse({x, y}, 8, 12, orange);
        c.ellipse({x - 2.5, y - 4}, 2.5, 4, orangeLight);
    }
    // Dark edges frame the part that shows.
    c.fillRect(0, 0, 3, 400, dark);
    c.fillRect(87, 0, 3, 400, dark);
    GifPicture pic;
    pic.width = 100;
    pic.height = 400;
    pic.palette = k.palette();
    pic.frames.push_back(GifFrame{c, false, 0, false, 0});
    return pic;
}

// ---------------------------------------------------------------------------------------------
// The dog's house: a red kennel with a sign over the door and a bone, on a patch of grass.

GifPicture house() {
    Colours k;
    const auto line = k.add(0x30, 0x18, 0x10);
    const auto wallRed = k.add(0xc8, 0x40, 0x30);
    const auto plank = k.add(0xa0, 0x30, 0x24);
    const auto roof = k.add(0x5c, 0x3c, 0x90);
    const auto roofLight = k.add(0x80, 0x60, 0xb8);
    const auto door = k.add(0x28, 0x18, 0x18);
    const auto board = k.add(0xf0, 0xd8, 0xa0);
    const auto letters = k.add(0x6c, 0x30, 0x10);
    const auto grass = k.add(0x48, 0xb0, 0x38);
    const auto grassDark = k.add(0x2c, 0x84, 0x24);
    const auto bone = k.add(0xfa, 0xf8, 0xf0);
    const auto boneShade = k.add(0xd8, 0xd0, 0xc0);
    Canvas c(144, 130);
    // Grass.
    c.ellipse({72, 116}, 70, 12, grass);
    for (int i = 0; i < 26; ++i) {
        const double x = 6 + 5.2 * i;
        const double h = 4 + (i * 7 % 5);
        c.line({x, 110}, {x + (i % 2 ? 1.5 : -1.5), 110 - h}, 1.4, grass);
        c.line({x + 2, 118}, {x + 3, 121}, 1.0, grassDark);
    }
    // Walls with planks.
    c.fillRect(26, 50, 92, 62, wallRed);
    for (int y = 58; y < 112; y += 9) {
        c.fillRect(26, y, 92, 1, plank);
    }
    // Door.
    c.fillRect(55, 80, 34, 32, door);
    c.ellipse({72, 80}, 17, 14, door);
    // Roof.
    c.polygon({{16, 56}, {72, 6}, {128, 56}, {120, 60}, {72, 18}, {24, 60}}, roof);
    c.line({24, 52}, {72, 10}, 2.0, roofLight);
    c.polygon({{34, 52}, {72, 18}, {110, 52}}, wallRed);
    for (int y = 40; y < 52; y += 9) {
        c.fillRect(40, y, 64, 1, plank);
    }
    // Sign on the gable.
    c.fillRect(50, 38, 44, 15, board);
    drawText(c, 72 - textWidth("DOG") / 2, 42, "DOG", letters);
    c.fillRect(56, 34, 2, 4, line);
    c.fillRect(86, 34, 2, 4, line);
    // The bone on the grass.
    c.line({104, 118}, {126, 113}, 3.6, bone);
    for (const Pt end : {Pt{103, 116.5}, Pt{103.5, 120.5}, Pt{126.5, 111}, Pt{127, 115}}) {
        c.circle(end, 2.5, bone);
    }
    c.line({106, 119.5}, {124, 115.3}, 1.0, boneShade);
    c.outline(line);
    GifPicture pic = animation(144, 130, k, std::nullopt, {c}, {0});
    pic.frames[0].disposal = 0;
    return pic;
}

} // namespace

std::vector<NamedPicture> gamePictures() {
    std::vector<NamedPicture> out;
    const GifPicture dog = dogRight();
    out.push_back({"dogr.gif", dog});
    out.push_back({"dogl.gif", mirrorPicture(dog, 35, 36, 36, 2)});
    const GifPicture fish = fishRight();
    out.push_back({"fish1.gif", fish});
    out.push_back({"fish2.gif", mirrorPicture(fish, 45, 46, 34, 8)});
    const GifPicture cat = catRight();
    out.push_back({"cat1r.gif", cat});
    out.push_back({"cat1l.gif", mirrorPicture(cat, 80, 85, 41, 10)});
    const GifPicture dino = dinoRight();
    out.push_back({"dino1r.gif", dino});
    out.push_back({"dino1l.gif", mirrorPicture(dino, 80, 80, 30, 25)});
    const GifPicture big = bigDinoRight();
    out.push_back({"bigdino2r.gif", big});
    out.push_back({"bigdino2l.gif", mirrorPicture(big, 120, 122, 92, 1)});
    const GifPicture thief = thiefRight();
    out.push_back({"thief1.gif", thief});
    out.push_back({"thief2.gif", mirrorPicture(thief, 54, 54, 72, 16)});
    out.push_back({"berry.gif", berry()});
    out.push_back({"banana.gif", banana()});
    out.push_back({"hamburg.gif", hamburger()});
    out.push_back({"wall.gif", wall()});
    out.push_back({"house1.gif", house()});
    return out;
}

} // namespace art
