// SPDX-License-Identifier: MIT

#pragma once

// Where to move a box so that the window manager's frame round it ends centred on an area, from
// where the frame is seen after each move. A manager may put the frame where it is asked, or the
// window inside it (taking the place as the window's, not the frame's): when the window lands
// where the frame was asked to go, the next move makes up the frame's offset. A landing that is
// neither (the manager's own placement, carried out late on a busy machine) teaches nothing: the
// same place is asked again. Display-free: framework/window_system.cpp looks at the frame and
// carries the moves out.

#include "framework/dialog_template.h"

#include <optional>

namespace marrowbay {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A box on the screen, in pixels.
using ScreenBox = PixelRect;

class FrameCentring {
  public:
    // A manager that moves the box elsewhere each time is not followed further.
    static constexpr int kMostMoves = 4;

    struct Step {
        std::optional<ScreenPoint> move; // where to ask the frame's top-left corner to go
        bool done = false;               // nothing more to do: stop looking
    };

    // After a look at the frame where it stands, the window inside it (its top-left corner;
    // framed: the manager has put a frame round the box, which a manager may do only after it has
    // shown it) and the area to centre it on. A look before the last move has been carried out
    // sees the frame where it was and waits.
    Step Look(const ScreenBox& frame, ScreenPoint window, bool framed, const ScreenBox& area);

  private:
    int moves_ = 0;
    std::optional<ScreenPoint> asked_; // where the frame was last asked to go, until it moved
    ScreenPoint before_;               // where it stood then
    ScreenPoint landing_; // where the manager puts a frame, less where it was asked: 0 or less
                          // the frame's offset to its window
};

} // namespace marrowbay
