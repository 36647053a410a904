// SPDX-License-Identifier: MIT

#pragma once

// Waiting in a test: until a condition holds, with one generous limit that only a hung program
// reaches. Header only (GLib alone), so that display-free tests wait the same way.

#include <chrono>
#include <functional>
#include <glib.h>

namespace marrowbay::testing {

using namespace std::chrono_literals;

// Long enough for anything that does happen on a fresh, busy machine (the web engine's and a file
// chooser's first start build their caches); reaching it means it never will.
inline constexpr std::chrono::milliseconds kPatience = 120s;

struct WaitOptions {
    // Runs the GLib main loop between looks (for what arrives through it: engine answers, window
    // events); otherwise the thread sleeps between looks (for other processes, other threads).
    bool onMainLoop = false;
    std::chrono::milliseconds patience = kPatience;
    // How long between looks when nothing else wakes the wait.
    std::chrono::milliseconds interval = 20ms;
};

// Waits until done() holds; false when it did not within the patience.
inline bool WaitUntil(const std::function<bool()>& done, const WaitOptions& options = {}) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.patience;
    const auto interval = static_cast<guint>(options.interval.count());
    // On the main loop, a tick wakes the loop now and then, so that the condition is looked at
    // again even when nothing else happens.
    const guint tick =
        options.onMainLoop
            ? g_timeout_add(
                  interval, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr)
            : 0;
    bool reached = done();
    while (!reached && Clock::now() < deadline) {
        if (options.onMainLoop) {
            g_main_context_iteration(nullptr, TRUE);
        } else {
            g_usleep(static_cast<gulong>(interval) * 1000);
        }
        reached = done();
    }
    if (tick != 0) {
        g_source_remove(tick);
    }
    return reached;
}

// The same on the main loop: for what the engine or the window system answers.
inline constexpr WaitOptions kOnMainLoop{.onMainLoop = true};

} // namespace marrowbay::testing
