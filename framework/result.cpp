// SPDX-License-Identifier: MIT
// The framework's failure report (result.h).

#include "framework/result.h"

#include <glib.h>

namespace marrowbay {

Error ErrnoError(int code, std::string_view doing) {
    std::string what(doing);
    if (!what.empty()) {
        what += ": ";
    }
    what += g_strerror(code); // UTF-8, and safe from any thread
    return {std::move(what), code};
}

} // namespace marrowbay
