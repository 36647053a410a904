// SPDX-License-Identifier: MIT

#pragma once

// The store of pages, pictures and sounds carried inside the program file, looked up by name or
// number, and the serving of a res address. GLib only, no display.

#include "framework/gobject_ptr.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marrowbay {

enum class ContentKind { Page, Picture, Sound };

// The kind follows from the first bytes only: names say nothing about the content.
ContentKind SniffContentKind(std::string_view firstBytes);

// The content type the engine is given for a kind ("text/html", "image/gif", "audio/wav").
std::string_view ContentTypeOf(ContentKind kind);

// A short word for listings: "page", "picture", "sound".
std::string_view ContentKindName(ContentKind kind);

// One key of the catalogue: a name (stored in upper case) or, when name is empty, a number.
struct CatalogueEntry {
    std::string_view name;
    std::uint16_t number;
    std::string_view alias; // the bundled file the key stands for; several keys may share one
};

// Every key of the store, in a fixed order.
std::span<const CatalogueEntry> ResourceCatalogue();

// The key as it is written in an address: the name, or the number in decimal.
std::string KeyText(const CatalogueEntry& entry);

struct StoredResource {
    GBytesPtr bytes; // shares the one bundled copy
    ContentKind kind;
    std::string_view alias;

    std::string_view Contents() const;
};

// The catalogue entry of a key: a name in any letter case (exact otherwise, extension included),
// or a key of decimal digits only, which is a number. nullptr for a key with no entry.
const CatalogueEntry* FindCatalogueEntry(std::string_view key);

// The content stored under a key (as FindCatalogueEntry); nullopt for a key with no entry.
std::optional<StoredResource> LookupResource(std::string_view key);

// The bytes a catalogue entry stands for; nullopt when its file is not bundled.
std::optional<StoredResource> LoadCatalogueEntry(const CatalogueEntry& entry);

// Serves "res://<program path>/<key>": only addresses naming programPath are answered; everything
// else (another file, unknown or empty key, malformed or overlong address) is nullopt.
std::optional<StoredResource> ServeResourceAddress(std::string_view address,
                                                   std::string_view programPath);

} // namespace marrowbay
