// SPDX-License-Identifier: MIT

#pragma once

// Two small outputs for whoever watches the program from outside.
//
// TraceLine: with the environment variable MARROWBAY_TRACE set to a non-empty value, one line on
// standard output per event: the kind's fixed words, then (when the kind has one) a space and the
// text (a newline in it written as \n). The kinds are the table below; the program, the tests and
// the README's list of them all read it (tests/unit/trace_kinds_test.cpp holds the README to it).
// Without the variable nothing is written.
//
// DebugLine: the program's debug output, a GLib debug message of the log domain "Marrowbay"
// (shown with G_MESSAGES_DEBUG=Marrowbay).

#include <array>
#include <cstddef>
#include <string_view>

namespace marrowbay {

enum class TraceKind : std::size_t {
    kShown,
    kNavigate,
    kLoading,
    kLoaded,
    kLoadFailed,
    kStatus,
    kPageOffScreen,
    kPageOnScreen,
    kScreen,
    kSandboxOn,
    kSandboxOff,
    kBridgeRefused,
    kBridgeClosed,
    kSoundOutput,
    kSoundFailed,
    kSplashShown,
    kSplashHidden,
};

struct TraceKindEntry {
    TraceKind kind;
    std::string_view words; // what every line of the kind starts with
    std::string_view text;  // the form of what follows, empty for a line of fixed words
};

// In the order of TraceKind.
inline constexpr std::array<TraceKindEntry, 17> kTraceKinds{{
    // The main window's first drawing, <ms> after the Unix epoch.
    {TraceKind::kShown, "shown", "<ms>"},
    // The view was told to open an address.
    {TraceKind::kNavigate, "navigate", "<address>"},
    // The engine started loading an address, as it parsed it.
    {TraceKind::kLoading, "loading", "<address>"},
    // The page's load event began at <ms> by the page's own clock (performance.timeOrigin plus
    // the navigation entry's loadEventStart), so benchmarks can time start-up.
    {TraceKind::kLoaded, "loaded", "<ms> <address>"},
    {TraceKind::kLoadFailed, "load-failed", "<address> <message>"},
    // The status bar's message pane was set.
    {TraceKind::kStatus, "status", "<text>"},
    // The view taken off the screen while other windows cover the whole main window, and back.
    {TraceKind::kPageOffScreen, "page off-screen", ""},
    {TraceKind::kPageOnScreen, "page on-screen", ""},
    // The screen the pages are told of: the whole of the monitor the main window is on, and its
    // work area (host/page_screen).
    {TraceKind::kScreen, "screen", "<width>x<height> <width>x<height>"},
    // Whether the engine's web processes run in their sandbox.
    {TraceKind::kSandboxOn, "sandbox on", ""},
    {TraceKind::kSandboxOff, "sandbox off", "<reason>"},
    // A page's sound request refused unread (host/page_sounds), then nothing more from the page.
    {TraceKind::kBridgeRefused, "bridge refused", "<reason>"},
    {TraceKind::kBridgeClosed, "bridge closed until the next page", ""},
    // The sound output's pipeline opened into that audio sink (its GStreamer name: pulsesink, or
    // fakesink when no device answered), and failed (its sound server went away; another is made).
    {TraceKind::kSoundOutput, "sound output", "<sink>"},
    {TraceKind::kSoundFailed, "sound failed", ""},
    // The splash picture first on the screen over the main window, and gone.
    {TraceKind::kSplashShown, "splash shown", "<ms>"},
    {TraceKind::kSplashHidden, "splash hidden", "<ms>"},
}};

constexpr const TraceKindEntry& TraceKindOf(TraceKind kind) {
    return kTraceKinds[static_cast<std::size_t>(kind)];
}

constexpr bool TraceKindsInOrder() {
    for (std::size_t i = 0; i < kTraceKinds.size(); ++i) {
        if (static_cast<std::size_t>(kTraceKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TraceKindsInOrder(), "kTraceKinds is indexed by TraceKind");

// text is ignored for a kind of fixed words.
void TraceLine(TraceKind kind, std::string_view text = {});
// Whether TraceLine writes anything, for callers whose text costs work to form.
bool TraceEnabled();
void DebugLine(std::string_view line);

} // namespace marrowbay
