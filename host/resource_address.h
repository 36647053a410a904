// SPDX-License-Identifier: MIT

#pragma once

// Resource addresses: "res://" + the program file's path + "/" + a key. Display-free.

#include "framework/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace marrowbay {

// The program file's full path from /proc/self/exe now; an error when it cannot be read. Once the
// file has been replaced or deleted the system reports "<path> (deleted)".
Result<std::string> ProgramFilePath();

// The program file's path as it was at start-up: read at the first call, which start-up makes, and
// kept for the whole run, so that every address the program forms and serves names the same file
// even after the file has been replaced or deleted.
const Result<std::string>& OwnProgramFilePath();

// "res://" + the path percent-encoded (RFC 3986: keep unreserved and '/', encode everything else,
// so a space, '#', '%', '?' survive) + "/" + the number in decimal.
std::string FormResourceAddress(std::string_view programPath, unsigned number);

// The same form with a key that is already address-safe (a stored name such as "LEVEL2.HTML").
std::string FormResourceAddress(std::string_view programPath, std::string_view key);

// RFC 3986 percent-encoding that keeps unreserved characters and '/'.
std::string PercentEncodePath(std::string_view text);

// Decodes %XX escapes; nullopt for a malformed escape or a decoded NUL byte.
std::optional<std::string> PercentDecode(std::string_view text);

struct ResourceAddressParts {
    std::string file; // the program file the address names, decoded
    std::string key;  // the resource name or number, decoded
};

// Upper bounds past which an address is refused outright rather than decoded.
inline constexpr std::size_t kMaxResourceAddressLength = 16384;
inline constexpr std::size_t kMaxResourceKeyLength = 255;

// Splits "res://<file>/<key>" (scheme in any case, a fragment ignored) after decoding it, at the
// last "/". nullopt for another scheme, a bad escape, a NUL, an empty key or an overlong address.
std::optional<ResourceAddressParts> SplitResourceAddress(std::string_view address);

} // namespace marrowbay
