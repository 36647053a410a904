// SPDX-License-Identifier: MIT

#include "framework/frame_centring.h"

namespace marrowbay {

FrameCentring::Step FrameCentring::Look(const ScreenBox& frame, ScreenPoint window, bool framed,
                                        const ScreenBox& area) {
    const ScreenPoint at{frame.x, frame.y};
    if (asked_) {
        if (at == before_) {
            return {};
        }
        if (at == *asked_) {
            landing_ = {};
        } else if (window == *asked_) {
            landing_ = {at.x - window.x, at.y - window.y};
        }
        asked_.reset();
    }
    if (area.width <= 0 || area.height <= 0) {
        return {};
    }
    const ScreenPoint centred{area.x + (area.width - frame.width) / 2,
                              area.y + (area.height - frame.height) / 2};
    if (at == centred) {
        // Until the manager has framed it, a frame may still come and make it taller.
        return {.move = std::nullopt, .done = framed};
    }
    if (moves_ == kMostMoves) {
        return {.move = std::nullopt, .done = true};
    }
    ++moves_;
    before_ = at;
    asked_ = ScreenPoint{centred.x - landing_.x, centred.y - landing_.y};
    return {.move = asked_};
}

} // namespace marrowbay
