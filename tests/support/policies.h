// SPDX-License-Identifier: MIT

#pragma once

// Named answers to the pages' Math.random for the page hook (tests/pages/hook): each a JavaScript
// function (mover) -> u, where mover is the id of the creature a tick draws for, or null for a
// draw outside a tick (the award's picture). Header only.

namespace marrowbay::testing {

// Every creature stays where it is, and so does everything else a draw decides.
inline constexpr const char* kStillPolicy = "function (mover) { return 0.1; }";
// Every creature stays where it is; the award's picture is the banana.
inline constexpr const char* kStillWithBananaPolicy =
    "function (mover) { return mover === null ? 0.5 : 0.1; }";

} // namespace marrowbay::testing
