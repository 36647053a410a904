// SPDX-License-Identifier: MIT
// The settings reader and writer: any file reads without harm, and what is written then reads back
// the same after a save and a fresh load.
//
// Input: the settings file as it lies on disk, then, after a NUL byte, the values to write, each
// ended by a NUL. Values are written under the names the program uses, in letter cases the input
// chooses, as the recent-file list and the one numeric setting do.

#include "framework/settings_store.h"
#include "fuzz/property_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace marrowbay;

namespace {

constexpr std::string_view kKey = "Local AppWizard-Generated Applications";
constexpr std::string_view kApp = "Marrowbay";

std::filesystem::path g_folder;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name in the letter case the bits choose, one bit a letter.
std::string CaseFrom(std::string_view name, unsigned char bits) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = ((bits >> (i % 8)) & 1) ? Upper(out[i]) : Lower(out[i]);
    }
    return out;
}

struct Written {
    std::string section;
    std::string entry;
    std::string text;
    bool isNumber;
    int number;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* shm = "/dev/shm";
    std::filesystem::path base =
        access(shm, W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / "marrowbay-settings-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    g_folder = pattern;
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);

    CSettingsStore store(g_folder, kKey, kApp);
    std::filesystem::create_directories(store.KeyFolder());
    std::ofstream(store.FilePath(), std::ios::binary | std::ios::trunc)
        .write(file.data(), static_cast<std::streamsize>(file.size()));
    store.Load();

    // Values to write: a string under "Recent File List" / FileN, or, when its first byte is odd
    // and the rest is short, a number under "Settings" / "PreviewPages".
    std::vector<Written> written;
    std::string_view rest =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    while (!rest.empty() && written.size() < 8) {
        const std::size_t end = rest.find('\0');
        const std::string_view value = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const unsigned char bits = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
        Written w;
        if ((bits & 1) && value.size() <= 5) {
            w.section = CaseFrom("Settings", bits);
            w.entry = CaseFrom("PreviewPages", bits >> 1);
            w.isNumber = true;
            // Any int, negative ones included (modular in C++20).
            std::uint32_t bitsOfNumber = 0;
            for (const char c : value) {
                bitsOfNumber = bitsOfNumber * 251u + static_cast<unsigned char>(c);
            }
            w.number = static_cast<int>(bitsOfNumber);
            static_cast<void>(store.WriteProfileInt(w.section, w.entry, w.number));
        } else {
            w.section = CaseFrom("Recent File List", bits);
            w.entry = CaseFrom("File" + std::to_string(1 + (bits >> 5) % 4), bits >> 1);
            w.text = std::string(value);
            w.isNumber = false;
            w.number = 0;
            static_cast<void>(store.WriteProfileString(w.section, w.entry, w.text));
        }
        written.push_back(std::move(w));
    }
    if (!store.Save()) {
        return 0; // the folder is ours; a failure here is the machine's, not the reader's
    }

    // Only the last write of each name counts; names compare without regard to case.
    CSettingsStore reread(g_folder, kKey, kApp);
    reread.Load();
    for (std::size_t i = 0; i < written.size(); ++i) {
        bool overwritten = false;
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            overwritten = overwritten || (SameName(written[i].entry, written[j].entry) &&
                                          SameName(written[i].section, written[j].section));
        }
        if (overwritten) {
            continue;
        }
        const Written& w = written[i];
        if (w.isNumber) {
            CHECK(reread.GetProfileInt(w.section, w.entry, w.number + 1) == w.number);
        } else {
            CHECK(reread.GetProfileString(w.section, w.entry, "\x01 default") == w.text);
        }
    }
    return 0;
}
