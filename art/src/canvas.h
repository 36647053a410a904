// SPDX-License-Identifier: MIT
// An indexed-colour drawing surface: index 0 is "nothing here" (transparent or page colour), every
// other index is a palette entry. Shapes are filled where they cover a pixel's centre, so the
// result is crisp pixel art with no blending.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace art {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::vector<Rgb>;

struct Pt {
    double x = 0, y = 0;
};

Pt Rotate(Pt p, Pt centre, double degrees);

class Canvas {
  public:
    Canvas(int width, int height, std::uint8_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t At(int x, int y) const;
    void Set(int x, int y, std::uint8_t c);
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    void FillRect(int x, int y, int w, int h, std::uint8_t c);
    // Ellipse with radii rx, ry, turned by `degrees` clockwise (y points down).
    void Ellipse(Pt centre, double rx, double ry, std::uint8_t c, double degrees = 0);
    void Circle(Pt centre, double r, std::uint8_t c) { Ellipse(centre, r, r, c); }
    // Even-odd filled polygon.
    void Polygon(const std::vector<Pt>& pts, std::uint8_t c);
    // A stroke with round ends, `width` pixels thick.
    void Line(Pt a, Pt b, double width, std::uint8_t c);
    // A chain of strokes through the points.
    void Polyline(const std::vector<Pt>& pts, double width, std::uint8_t c);
    // Every empty pixel that touches a painted one (4-neighbours) takes colour c: the cartoon
    // contour that keeps a figure readable on any background.
    void Outline(std::uint8_t c);
    void Draw(const Canvas& src, int dx, int dy); // copies the painted pixels of src
    // Mirror image of the left `span` columns (the rest stays empty).
    Canvas Mirrored(int span) const;
    // Draws a small picture given as text rows: character keys[i] paints colours[i], any other
    // character leaves the pixel as it is.
    void Pixmap(int x, int y, const std::vector<std::string_view>& rows, std::string_view keys,
                const std::vector<std::uint8_t>& colours);

  private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace art
