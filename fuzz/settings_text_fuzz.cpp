// SPDX-License-Identifier: MIT
// The settings text without the file around it: any text parses without harm, and the text the
// writer makes of what was read reads back as the same model, and writes as the same text again.
// Much faster than settings_store_fuzz, which goes through the disk for every input.

#include "framework/settings_text.h"
#include "fuzz/property_check.h"

#include <cstdint>
#include <string_view>

using namespace marrowbay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const SettingsModel read = ParseSettingsText(input).model;
    const std::string written = SettingsToText(read);
    const SettingsModel reread = ParseSettingsText(written).model;
    CHECK(reread == read);
    CHECK(SettingsToText(reread) == written);
    return 0;
}
