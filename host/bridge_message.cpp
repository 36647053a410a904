// SPDX-License-Identifier: MIT

#include "host/bridge_message.h"

#include <cmath>

namespace marrowbay {

namespace {

constexpr double kMaxOffsetSeconds = 24.0 * 60.0 * 60.0;

// Splits off the word before the next space; false when there is no space.
bool NextWord(std::string_view& rest, std::string_view& word) {
    const auto space = rest.find(' ');
    if (space == std::string_view::npos) {
        return false;
    }
    // Two spaces in a row give an empty word, so "play  1" fails at the loop flag.
    word = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    return true;
}

// Decimal digits with an optional fraction ("0", "12.5"), as the bridge writes a number.
std::optional<double> ReadOffset(std::string_view text) {
    if (text.empty() || text.size() > kMaxBridgeOffsetLength) {
        return std::nullopt;
    }
    double whole = 0.0;
    double scale = 0.0; // 0 before the point, then the place of the next fraction digit
    bool digits = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A point needs a digit before it and a character after it, and only the first is taken:
        // ".5", "5." and "1.2.3" are all refused.
        if (c == '.' && scale == 0.0 && digits && i + 1 < text.size()) {
            scale = 0.1;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        digits = true;
        if (scale == 0.0) {
            whole = whole * 10.0 + (c - '0');
        } else {
            // For "12.5", whole goes 1, 12, then 12 + 5 * 0.1 = 12.5.
            whole += (c - '0') * scale;
            scale /= 10.0;
        }
    }
    // The bound itself passes: 86400 is accepted, 86400.5 is not.
    if (!std::isfinite(whole) || whole > kMaxOffsetSeconds) {
        return std::nullopt;
    }
    return whole;
}

// A res address as the bridge resolves it: printable ASCII without spaces (the engine's
// serializer escapes the rest).
bool PlausibleAddress(std::string_view address) {
    if (address.size() < 4 || address.size() > kMaxResourceAddressLength) {
        return false;
    }
    for (char c : address) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return address.substr(0, 4) == "res:";
}

Error Refuse(std::string_view reason) {
    return Error{std::string(reason)};
}

} // namespace

Result<BridgeRequest> ReadBridgeMessage(std::string_view text) {
    if (text.size() > kMaxBridgeMessageLength) {
        return Refuse("too long");
    }
    if (text == "stop") {
        return BridgeRequest{};
    }
    std::string_view rest = text;
    std::string_view op;
    if (!NextWord(rest, op)) {
        return Refuse("unknown request");
    }
    BridgeRequest request;
    if (op == "load") {
        request.op = BridgeOp::Load;
    } else if (op == "play") {
        request.op = BridgeOp::Play;
        std::string_view loop;
        std::string_view offset;
        if (!NextWord(rest, loop) || (loop != "0" && loop != "1")) {
            return Refuse("bad loop flag");
        }
        if (!NextWord(rest, offset)) {
            return Refuse("bad offset");
        }
        const auto seconds = ReadOffset(offset);
        if (!seconds) {
            return Refuse("bad offset");
        }
        request.loop = loop == "1";
        request.offset = *seconds;
    } else {
        return Refuse("unknown request");
    }
    if (!PlausibleAddress(rest)) {
        return Refuse("bad address");
    }
    request.address = std::string(rest);
    return request;
}

std::optional<StoredResource> StoredSoundAt(std::string_view address,
                                            std::string_view programPath) {
    if (programPath.empty()) {
        return std::nullopt;
    }
    auto stored = ServeResourceAddress(address, programPath);
    if (!stored || stored->kind != ContentKind::Sound) {
        return std::nullopt;
    }
    return stored;
}

} // namespace marrowbay
