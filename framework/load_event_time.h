// SPDX-License-Identifier: MIT

#pragma once

// The script that asks a loaded page for its own time of its load event, in milliseconds after
// the Unix epoch (performance.timeOrigin plus the navigation entry's loadEventStart), so that an
// outside clock can be set against it. The view's trace and the benchmarks' floor both run it.

namespace marrowbay {

inline constexpr char kLoadEventTimeScript[] = R"js((function () {
    var entry = performance.getEntriesByType('navigation')[0];
    var at = entry && entry.loadEventStart > 0 ? entry.loadEventStart : performance.now();
    return (performance.timeOrigin + at).toFixed(1);
})())js";

} // namespace marrowbay
