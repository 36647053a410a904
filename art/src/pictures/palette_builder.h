// The palette of one picture, built colour by colour as its drawing names them.
#pragma once

#include "art/src/canvas.h"

#include <cstdint>

namespace art {

// Index 0 of every palette is the page's light yellow: it is the transparent key, and where a
// frame is stored opaque it still matches the page around the sprite.
inline constexpr Rgb kPage{0xff, 0xff, 0xe0};

class PaletteBuilder {
  public:
    PaletteBuilder() : palette_{kPage} {}
    // The new colour's index.
    std::uint8_t Add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        palette_.push_back({r, g, b});
        return static_cast<std::uint8_t>(palette_.size() - 1);
    }
    const Palette& Table() const { return palette_; }

  private:
    Palette palette_;
};

} // namespace art
