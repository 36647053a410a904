// SPDX-License-Identifier: MIT

#pragma once

// The answers of the bubblewrap probes (can the sandbox make its namespaces, as this user and as
// an unprivileged one), kept between runs. Each probe starts bubblewrap and waits for it, some
// 15 to 40 milliseconds before the first picture; its answer changes only when bubblewrap, the
// program or the kernel's rules for user namespaces do, so an answer that it works is kept and
// taken as long as none of them changed since. That it does not work is asked anew each time:
// a wrong answer kept could then make the game fail to start, but never leave the web process
// outside its sandbox.

#include "framework/result.h"

#include <functional>
#include <string>
#include <string_view>

namespace marrowbay {

// Nothing when what `probe` tries works, otherwise its Error, which says why not in a short
// sentence (a refusal: the caller goes on without what the probe was for). The probe runs unless
// it was kept as working for the present state: this user, this boot, the kernel's user-namespace
// settings, the program's file and the bubblewrap file at `bubblewrap` (each by device, inode,
// size, modification and change time). Kept in "web-sandbox-probes" in a marrowbay folder in the
// user's state folder ($XDG_STATE_HOME, by default ~/.local/state), which the web process's
// sandbox does not reach (the cache folder it does); a file that cannot be read, is not the
// user's own, or that others may write is not believed, and one that cannot be written only costs
// the probe next time.
Result<> CachedProbeWorks(std::string_view name, const std::string& bubblewrap,
                          const std::function<Result<>()>& probe);

} // namespace marrowbay
