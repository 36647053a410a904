// SPDX-License-Identifier: MIT
// The page's sound requests, as a web process under someone else's control could send them: only
// the program's own stored sounds are ever chosen, an offset is always one the output can use,
// and anything past the length bound is refused unread.

#include "fuzz/property_check.h"
#include "host/bridge_message.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using namespace marrowbay;

namespace {

constexpr std::string_view kProgram = "/home/ann/my games/#1 100%/marrowbay";

// The bundled files that the catalogue holds as sounds.
const std::set<std::string_view>& StoredSounds() {
    static const std::set<std::string_view> sounds = [] {
        std::set<std::string_view> found;
        for (const auto& entry : ResourceCatalogue()) {
            const auto stored = LoadCatalogueEntry(entry);
            if (stored && stored->kind == ContentKind::Sound) {
                found.insert(entry.alias);
            }
        }
        return found;
    }();
    return sounds;
}

void CheckMessage(std::string_view text) {
    const auto reading = ReadBridgeMessage(text);
    if (text.size() > kMaxBridgeMessageLength) {
        CHECK(!reading && reading.GetError().what == "too long");
        return;
    }
    if (!reading) {
        CHECK(!reading.GetError().what.empty());
        return;
    }
    const BridgeRequest& request = *reading;
    CHECK(std::isfinite(request.offset) && request.offset >= 0.0 && request.offset <= 86400.0);
    if (request.op == BridgeOp::Stop) {
        CHECK(text == "stop");
        return;
    }
    CHECK(request.address.size() <= kMaxResourceAddressLength);
    CHECK(request.address.starts_with("res:"));
    // The address is the message's last part, as it was sent.
    CHECK(text.ends_with(request.address));

    const auto chosen = StoredSoundAt(request.address, kProgram);
    if (!chosen) {
        return;
    }
    CHECK(chosen->kind == ContentKind::Sound);
    CHECK(StoredSounds().contains(chosen->alias));
    // It is the entry the address's key names, in the program's own file.
    const auto parts = SplitResourceAddress(request.address);
    CHECK(parts && parts->file == kProgram);
    const CatalogueEntry* entry = FindCatalogueEntry(parts->key);
    CHECK(entry && entry->alias == chosen->alias);
    CHECK(!StoredSoundAt(request.address, std::string(kProgram) + "x"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckMessage(input);
    // The input as the key of a request for the program's own file, where the sounds are.
    const std::string address = FormResourceAddress(kProgram, input);
    CheckMessage("load " + address);
    CheckMessage("play 1 0.5 " + address);
    return 0;
}
