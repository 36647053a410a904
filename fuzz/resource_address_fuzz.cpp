// SPDX-License-Identifier: MIT
// The res address split and lookup: only stored entries are served, and only for the program's own
// path; whatever the engine sends, nothing else comes back and nothing breaks.

#include "fuzz/property_check.h"
#include "host/page_policy.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace marrowbay;

namespace {

// A path with characters that have a meaning in addresses, as a player's folder may hold.
constexpr std::string_view kProgram = "/home/ann/my games/#1 100%/marrowbay";

bool SameBytes(const StoredResource& a, const StoredResource& b) {
    return a.Contents() == b.Contents() && a.kind == b.kind;
}

void CheckAddress(std::string_view address) {
    const auto served = ServeResourceAddress(address, kProgram);
    const auto parts = SplitResourceAddress(address);
    const bool own = parts && parts->file == kProgram;
    // The view opens exactly the addresses of the program's own file.
    CHECK(MayNavigateTo(address, kProgram) == own);
    if (!own) {
        CHECK(!served);
        return;
    }
    const CatalogueEntry* entry = FindCatalogueEntry(parts->key);
    CHECK(served.has_value() == (entry != nullptr));
    if (served) {
        // What is served is the stored entry of that key, with the kind its first bytes give.
        const auto stored = LoadCatalogueEntry(*entry);
        CHECK(stored && SameBytes(*served, *stored));
        CHECK(served->kind == SniffContentKind(served->Contents().substr(0, 12)));
        // The same file under another name is not served.
        CHECK(!ServeResourceAddress(address, std::string(kProgram) + "x"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckAddress(input);

    // The input as a key written in an address of the program's own file.
    CheckAddress(FormResourceAddress(kProgram, input));

    // Any path without a NUL survives encoding and decoding, and splits back at its last "/".
    if (input.find('\0') == std::string_view::npos) {
        CHECK(PercentDecode(PercentEncodePath(input)) == std::string(input));
        const std::string address = FormResourceAddress(input, 130u);
        const auto parts = SplitResourceAddress(address);
        if (address.size() <= kMaxResourceAddressLength && input.size() < 4096) {
            CHECK(parts && parts->file == input && parts->key == "130");
        }
        CHECK(MayNavigateTo(address, kProgram) == (input == kProgram && parts.has_value()));
    }

    // Every stored key is found whatever letter case the input gives it.
    const auto catalogue = ResourceCatalogue();
    if (!catalogue.empty() && size > 0) {
        const CatalogueEntry& entry = catalogue[data[0] % catalogue.size()];
        std::string key = KeyText(entry);
        for (std::size_t i = 0; i < key.size(); ++i) {
            const unsigned char flip = i + 1 < size ? data[i + 1] : 0;
            if ((flip & 1) && key[i] >= 'A' && key[i] <= 'Z') {
                key[i] = static_cast<char>(key[i] - 'A' + 'a');
            }
        }
        const auto served = ServeResourceAddress(FormResourceAddress(kProgram, key), kProgram);
        const auto stored = LoadCatalogueEntry(entry);
        CHECK(served && stored && SameBytes(*served, *stored));
    }
    return 0;
}
