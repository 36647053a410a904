// SPDX-License-Identifier: MIT
// The launcher's reader of the identity to take ("uid:gid", from the program's environment, read
// as root): it takes exactly two whole decimal numbers that fit and are not root's, and nothing
// else.

#include "fuzz/property_check.h"
#include "host/web_sandbox_launcher.cpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// The same reading, done the slow way: digits only, in range.
std::optional<std::uint64_t> Number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto identity = marrowbay::ParseIdentity(text);
    const std::size_t colon = text.find(':');
    std::optional<std::uint64_t> uid;
    std::optional<std::uint64_t> gid;
    if (colon != std::string_view::npos) {
        uid = Number(text.substr(0, colon));
        gid = Number(text.substr(colon + 1));
    }
    const bool valid = uid && gid && *uid != 0 && *gid != 0 &&
                       *uid <= std::numeric_limits<uid_t>::max() &&
                       *gid <= std::numeric_limits<gid_t>::max();
    CHECK(identity.has_value() == valid);
    if (identity) {
        CHECK(identity->uid == *uid && identity->gid == *gid);
    }
    return 0;
}
