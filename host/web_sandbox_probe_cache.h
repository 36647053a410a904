#pragma once

// The answers of the bubblewrap probes (can the sandbox make its namespaces, as this user and as
// an unprivileged one), kept between runs. Each probe starts bubblewrap and waits for it, some
// 15 to 40 milliseconds before the first picture; its answer changes only when bubblewrap, the
// program or the kernel's rules for user namespaces do, so a kept answer is taken as long as
// none of them changed since.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace marrowbay {

// A probe's answer: nullopt when what it tried works, otherwise why not, in a short sentence.
using ProbeAnswer = std::optional<std::string>;

// The answer `probe` gives, run only when no answer of that name is kept for the present state:
// this user, this boot, the kernel's user-namespace settings, the program's file and the
// bubblewrap file at `bubblewrap` (each by device, inode, size and change time). Answers are
// kept in "web-sandbox-probes" in the user's cache folder (a marrowbay folder in
// $XDG_CACHE_HOME); a file that cannot be read, is not the user's own, or that others may write
// is not believed, and one that cannot be written only costs the probe next time.
ProbeAnswer CachedProbeAnswer(std::string_view name, const std::string& bubblewrap,
                              const std::function<ProbeAnswer()>& probe);

} // namespace marrowbay
