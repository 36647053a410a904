// SPDX-License-Identifier: MIT

#include "art/src/canvas.h"

#include "art/src/exact_math.h"

#include <algorithm>
#include <cmath>

namespace art {

Pt Rotate(Pt p, Pt centre, double degrees) {
    const double a = degrees * kPi / 180.0;
    const double c = Cosine(a);
    const double s = Sine(a);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

Canvas::Canvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

std::uint8_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::Set(int x, int y, std::uint8_t c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
}

void Canvas::FillRect(int x, int y, int w, int h, std::uint8_t c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            Set(i, j, c);
        }
    }
}

void Canvas::Ellipse(Pt centre, double rx, double ry, std::uint8_t c, double degrees) {
    const double a = degrees * kPi / 180.0;
    const double co = Cosine(a);
    const double si = Sine(a);
    const double reach = std::max(rx, ry) + 1;
    const int x0 = static_cast<int>(std::floor(centre.x - reach));
    const int x1 = static_cast<int>(std::ceil(centre.x + reach));
    const int y0 = static_cast<int>(std::floor(centre.y - reach));
    const int y1 = static_cast<int>(std::ceil(centre.y + reach));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - centre.x;
            const double dy = y + 0.5 - centre.y;
            // Into the ellipse's own axes.
            const double u = dx * co + dy * si;
            const double v = -dx * si + dy * co;
            if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0) {
                Set(x, y, c);
            }
        }
    }
}

void Canvas::Polygon(const std::vector<Pt>& pts, std::uint8_t c) {
    if (pts.size() < 3) {
        return;
    }
    double top = pts[0].y, bottom = pts[0].y;
    for (const Pt& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) {
                Set(x, y, c);
            }
        }
    }
}

void Canvas::Line(Pt a, Pt b, double width, std::uint8_t c) {
    const double r = width / 2;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1));
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x;
            const double py = y + 0.5 - a.y;
            double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - t * vx;
            const double ey = py - t * vy;
            if (ex * ex + ey * ey <= r * r) {
                Set(x, y, c);
            }
        }
    }
}

void Canvas::Polyline(const std::vector<Pt>& pts, double width, std::uint8_t c) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Line(pts[i], pts[i + 1], width, c);
    }
}

void Canvas::Outline(std::uint8_t c) {
    std::vector<std::uint8_t> out = pixels_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y) != 0) {
                continue;
            }
            const bool touches =
                (x > 0 && At(x - 1, y) != 0) || (x + 1 < width_ && At(x + 1, y) != 0) ||
                (y > 0 && At(x, y - 1) != 0) || (y + 1 < height_ && At(x, y + 1) != 0);
            if (touches) {
                out[static_cast<std::size_t>(y * width_ + x)] = c;
            }
        }
    }
    pixels_ = std::move(out);
}

void Canvas::Draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y) {
        for (int x = 0; x < src.width_; ++x) {
            if (const std::uint8_t c = src.At(x, y); c != 0) {
                Set(x + dx, y + dy, c);
            }
        }
    }
}

Canvas Canvas::Mirrored(int span) const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < span; ++x) {
            out.Set(span - 1 - x, y, At(x, y));
        }
    }
    return out;
}

void Canvas::Pixmap(int x, int y, const std::vector<std::string_view>& rows, std::string_view keys,
                    const std::vector<std::uint8_t>& colours) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            const std::size_t k = keys.find(rows[j][i]);
            if (k != std::string_view::npos && k < colours.size()) {
                Set(x + static_cast<int>(i), y + static_cast<int>(j), colours[k]);
            }
        }
    }
}

} // namespace art
