// SPDX-License-Identifier: MIT

#include "art/src/pictures/animation.h"

#include <algorithm>

namespace art {

Palette FigurePalette(std::span<const std::uint32_t> colours) {
    Palette palette{kPage};
    for (const std::uint32_t c : colours) {
        palette.push_back({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
    }
    return palette;
}

GifPicture Animation(int w, int h, const Palette& palette, std::optional<int> loops,
                     const std::vector<Canvas>& frames, const std::vector<int>& delays) {
    GifPicture pic;
    pic.width = w;
    pic.height = h;
    pic.palette = palette;
    pic.loops = loops;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        GifFrame f{frames[i]};
        f.delay = delays[std::min(i, delays.size() - 1)];
        f.transparent = true;
        pic.frames.push_back(std::move(f));
    }
    return pic;
}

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

} // namespace art
