// SPDX-License-Identifier: MIT
// The path preparation behind Open and Save (framework/file_access.h): any path (as a command line
// or the file dialog gives one: no NUL byte) is made full without harm; the full path is absolute,
// holds no "." or ".." step and is its own full path again; paths compare to themselves in any
// ASCII letter case, both ways alike; and their display name is UTF-8.

#include "framework/file_access.h"
#include "fuzz/property_check.h"

#include <algorithm>
#include <cstdint>
#include <glib.h>
#include <string>
#include <string_view>

using namespace marrowbay;

namespace {

bool HasDotStep(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t stop = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, stop - start);
        if (step == "." || step == "..") {
            return true;
        }
        start = stop + 1;
    }
    return false;
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string AsciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

bool IsUtf8(const std::string& text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\0'));

    const std::string full = MakeFullPath(input);
    CHECK(full.starts_with('/'));
    CHECK(!HasDotStep(full));
    CHECK(MakeFullPath(full) == WithoutTrailingSlash(full));
    CHECK(PrepareOpenPath(input).starts_with('/'));

    const std::string text(input);
    CHECK(SamePathIgnoringCase(text, AsciiUpper(text)));
    const std::string first = text.substr(0, text.size() / 2);
    const std::string second = text.substr(text.size() / 2);
    CHECK(SamePathIgnoringCase(first, second) == SamePathIgnoringCase(second, first));
    CHECK(IsUtf8(DisplayPath(full)));
    return 0;
}
