// SPDX-License-Identifier: MIT

#include "host/resource_address.h"

#include "framework/ascii_case.h"

#include <array>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace marrowbay {

namespace {

constexpr std::string_view kScheme = "res://";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Gives -1 for a character that is no hex digit; PercentDecode tests for it before combining two
// digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

Result<std::string> ProgramFilePath() {
    std::array<char, PATH_MAX + 1> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
        return ErrnoError(errno, "/proc/self/exe cannot be read");
    }
    // A full buffer may mean a truncated path: better no path than the wrong one.
    if (length == 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return Error{"/proc/self/exe names no whole path"};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

const Result<std::string>& OwnProgramFilePath() {
    static const Result<std::string> path = ProgramFilePath();
    return path;
}

std::string PercentEncodePath(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A negative char would give a negative index into kHex below. As unsigned, the byte 0xC3
        // becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '/') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must be present: "%2" fails, as 0 + 2 is not below its size 2, while
            // "%2F" passes.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so a raw NUL and "%00" are both refused.
        if (c == '\0') {
            return std::nullopt;
        }
        out.push_back(c);
    }
    return out;
}

std::string FormResourceAddress(std::string_view programPath, std::string_view key) {
    std::string address(kScheme);
    address += PercentEncodePath(programPath);
    address += '/';
    address += key;
    return address;
}

std::string FormResourceAddress(std::string_view programPath, unsigned number) {
    return FormResourceAddress(programPath, std::string_view(std::to_string(number)));
}

std::optional<ResourceAddressParts> SplitResourceAddress(std::string_view address) {
    if (address.size() > kMaxResourceAddressLength ||
        !StartsWithIgnoringAsciiCase(address, kScheme)) {
        return std::nullopt;
    }
    std::string_view rest = address.substr(kScheme.size());
    // The engine never sends a fragment, but a pasted address may carry one.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        rest = rest.substr(0, hash);
    }
    // Decoded after the fragment is cut, so a "%23" in a file name stays part of the name.
    auto decoded = PercentDecode(rest);
    if (!decoded) {
        return std::nullopt;
    }
    // The path has slashes of its own: "/opt/game/101" splits into "/opt/game" and "101". An
    // escaped slash counts as well, since the search runs on decoded text.
    const auto slash = decoded->rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    ResourceAddressParts parts{decoded->substr(0, slash), decoded->substr(slash + 1)};
    if (parts.key.empty() || parts.key.size() > kMaxResourceKeyLength ||
        parts.file.size() >= PATH_MAX) {
        return std::nullopt;
    }
    return parts;
}

} // namespace marrowbay
