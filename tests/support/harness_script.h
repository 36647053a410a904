// SPDX-License-Identifier: MIT

#pragma once

// The script that runs at document start before a level page's own script, shared by the page
// harness (GamePage) and the hook that the full-game test loads into the real program. No GTK,
// no test framework.
//
// It replaces Math.random (scripted draws first, then the policy, then a counted fallback of 0.1,
// a draw of "no step"), can fix the screen size, records what the page asks of the window, the
// timers and the sound element in window.__harness.log, counts handled key presses and ticks, and
// can report the page's state (its fields, its sprites and the screen it reads) through the script
// message handler "marrowbay".

#include <string>

namespace marrowbay::testing {

struct HarnessConfig {
    // A fixed screen; when fix_screen is false the page sees the real one.
    bool fix_screen = true;
    int screen_width = 1024;
    int screen_height = 768;
    int avail_width = 1024;
    int avail_height = 768;
    // Whether the page's setInterval really starts its timer (the tick), or is only recorded.
    bool real_timer = false;
    // Whether the sound element really plays what it is given, or only records it.
    bool play_sounds = false;
    // A JavaScript function (mover) -> u used when no scripted draw is left: mover is the id of
    // the creature a tick draws for, or null for a draw outside a tick (the award's picture).
    std::string policy;
    // Posts "load ...", "key ...", "tick ..." state lines and "alert <JSON text>" to the
    // "marrowbay" script message handler.
    bool report = false;
};

std::string HarnessScript(const HarnessConfig& config);

// The lines that the report posts: "<event> page=<key> keys=<n> ticks=<n> score=<n> lifes=<n>
// Level=<n> Eaten=<n> <sprite id>=<left>,<top>,<v|h> ...".
inline constexpr const char* kReportHandler = "marrowbay";

} // namespace marrowbay::testing
