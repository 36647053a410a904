// SPDX-License-Identifier: MIT

#include "host/resource_store.h"

#include "framework/ascii_case.h"
#include "framework/build_config.h"
#include "host/resource_address.h"
#include "pages/stored_pictures.h"
#include "pages/stored_sounds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <gio/gio.h>
#include <span>

// Declared with C linkage because the bundle's accessor is a C function; a mismatch would show
// only at link time.
extern "C" GResource* marrowbay_pages_get_resource(void);

namespace marrowbay {

namespace {

constexpr std::string_view kLevelOne = "level1.html";
constexpr std::string_view kLevelTwo = "level2.html";

constexpr std::array kPages = {
    // The two level pages, under their numbers and names.
    CatalogueEntry{"", kFirstPageId, kLevelOne},
    CatalogueEntry{"PICTURE.HTML", 0, kLevelOne},
    CatalogueEntry{"PICTURE2.HTML", 0, kLevelOne},
    CatalogueEntry{"LEVEL2.HTML", 0, kLevelTwo},
    CatalogueEntry{"", kLevelTwoPageId, kLevelTwo},
    // The information pages.
    CatalogueEntry{"INDEX.HTML", 0, "info/index.html"},
    CatalogueEntry{"MENU.HTML", 0, "info/menu.html"},
    CatalogueEntry{"WELCOME.HTML", 0, "info/welcome.html"},
    CatalogueEntry{"GAMES.HTML", 0, "info/games.html"},
    CatalogueEntry{"SERVICES.HTML", 0, "info/services.html"},
    CatalogueEntry{"CONTACT.HTML", 0, "info/contact.html"},
    CatalogueEntry{"STRIP.HTML", 0, "info/strip.html"},
};

// The pages, then the pictures and the sounds, whose keys and files the art tool that makes them
// reads from the same lists.
constexpr auto kCatalogue = [] {
    std::array<CatalogueEntry,
               kPages.size() + kStoredPictureFiles.size() + kStoredSoundFiles.size()>
        all{};
    auto next = std::copy(kPages.begin(), kPages.end(), all.begin());
    const auto append = [&next](std::span<const StoredName> stored) {
        for (const StoredName& name : stored) {
            *next++ = CatalogueEntry{name.key, 0, name.file};
        }
    };
    append(kStoredPictureFiles);
    append(kStoredSoundFiles);
    return all;
}();

// An empty key is not a number; it goes on to the name search, which finds nothing for it.
bool IsDecimal(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

const CatalogueEntry* FindCatalogueEntry(std::string_view key) {
    if (IsDecimal(key)) {
        // The 16-bit type makes from_chars report a key such as "70000" as out of range instead of
        // wrapping it to 4464. Leading zeros are accepted, so "007" means 7.
        std::uint16_t number = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (error != std::errc() || end != key.data() + key.size()) {
            return nullptr; // beyond 16 bits: no such number
        }
        for (const auto& entry : kCatalogue) {
            // Named entries carry number 0, so without the test for an empty name the key "0"
            // would find the first of them.
            if (entry.name.empty() && entry.number == number) {
                return &entry;
            }
        }
        // A key of digits is not tried as a name, so a catalogue name made only of digits could
        // not be found.
        return nullptr;
    }
    for (const auto& entry : kCatalogue) {
        // Numbered entries have an empty name, which an empty key would otherwise match.
        if (!entry.name.empty() && EqualsIgnoringAsciiCase(entry.name, key)) {
            return &entry;
        }
    }
    return nullptr;
}

ContentKind SniffContentKind(std::string_view firstBytes) {
    if (firstBytes.starts_with("GIF89a") || firstBytes.starts_with("GIF87a")) {
        return ContentKind::Picture;
    }
    // Bytes 4 to 7 of a RIFF file hold its length and are skipped; the form name follows at byte
    // 8. The size test comes first because substr throws when its start lies past the end.
    if (firstBytes.size() >= 12 && firstBytes.starts_with("RIFF") &&
        firstBytes.substr(8, 4) == "WAVE") {
        return ContentKind::Sound;
    }
    // Whatever is not recognised counts as a page, empty content included.
    return ContentKind::Page;
}

std::string_view ContentTypeOf(ContentKind kind) {
    switch (kind) {
    case ContentKind::Picture:
        return "image/gif";
    case ContentKind::Sound:
        return "audio/wav";
    case ContentKind::Page:
        break;
    }
    return "text/html";
}

std::string_view ContentKindName(ContentKind kind) {
    switch (kind) {
    case ContentKind::Picture:
        return "picture";
    case ContentKind::Sound:
        return "sound";
    case ContentKind::Page:
        break;
    }
    return "page";
}

std::span<const CatalogueEntry> ResourceCatalogue() {
    return kCatalogue;
}

// The text leads back to the same entry through FindCatalogueEntry.
std::string KeyText(const CatalogueEntry& entry) {
    return entry.name.empty() ? std::to_string(entry.number) : std::string(entry.name);
}

std::string_view StoredResource::Contents() const {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    // GLib may give a null pointer for empty bytes, which becomes an empty view.
    return data ? std::string_view(data, size) : std::string_view();
}

std::optional<StoredResource> LoadCatalogueEntry(const CatalogueEntry& entry) {
    std::string path(kPagesPrefix);
    path += '/';
    path += entry.alias;
    GErrorOut error;
    // The lookup returns a reference of its own, which GBytesPtr takes over below.
    GBytes* bytes = g_resource_lookup_data(marrowbay_pages_get_resource(), path.c_str(),
                                           G_RESOURCE_LOOKUP_FLAGS_NONE, error);
    if (!bytes) {
        return std::nullopt;
    }
    // Page is only a placeholder: the kind is set once Contents can read the bytes through the new
    // object. Twelve bytes are enough for the longest signature tested.
    StoredResource resource{GBytesPtr(bytes), ContentKind::Page, entry.alias};
    resource.kind = SniffContentKind(resource.Contents().substr(0, 12));
    return resource;
}

std::optional<StoredResource> LookupResource(std::string_view key) {
    const CatalogueEntry* entry = FindCatalogueEntry(key);
    if (!entry) {
        return std::nullopt;
    }
    return LoadCatalogueEntry(*entry);
}

std::optional<StoredResource> ServeResourceAddress(std::string_view address,
                                                   std::string_view programPath) {
    auto parts = SplitResourceAddress(address);
    if (!parts || programPath.empty() || parts->file != programPath) {
        return std::nullopt;
    }
    return LookupResource(parts->key);
}

} // namespace marrowbay
