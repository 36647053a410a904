// The settings text without the file around it: any text parses without harm, and the text the
// writer makes of what was read reads back as the same model, and writes as the same text again.
// Much faster than settings_store_fuzz, which goes through the disk for every input.

#include "framework/settings_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace marrowbay;

namespace {

// A property that does not hold: said in words, then a crash, which libFuzzer keeps as a finding.
void Fail(const char* property, int line) {
    std::fprintf(stderr, "property does not hold (line %d): %s\n", line, property);
    std::abort();
}
#define CHECK(property) ((property) ? void() : Fail(#property, __LINE__))

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const SettingsModel read = ParseSettingsText(input).model;
    const std::string written = SettingsToText(read);
    const SettingsModel reread = ParseSettingsText(written).model;
    CHECK(reread == read);
    CHECK(SettingsToText(reread) == written);
    return 0;
}
