// SPDX-License-Identifier: MIT

#include "host/page_policy.h"

#include "host/resource_address.h"

namespace marrowbay {

bool MayNavigateTo(std::string_view address, std::string_view programPath) {
    // An empty path refuses everything, so an empty file part cannot match.
    if (programPath.empty()) {
        return false;
    }
    const auto parts = SplitResourceAddress(address);
    return parts && parts->file == programPath;
}

std::string_view PageContentSecurityPolicy() {
    // form-action and base-uri do not fall back to default-src, so each needs its own entry.
    return "default-src res:; "
           "script-src res: 'unsafe-inline' 'unsafe-eval'; "
           "style-src res: 'unsafe-inline'; "
           "img-src res:; "
           "media-src res:; "
           "connect-src res:; "
           "frame-src res:; "
           "child-src res:; "
           "worker-src 'none'; "
           "object-src 'none'; "
           "font-src res:; "
           "form-action res:; "
           "base-uri res:";
}

} // namespace marrowbay
