// SPDX-License-Identifier: MIT
// The launcher's filter of bubblewrap's options (the engine's arguments, read as root): any
// arguments and any "--args" file are read without harm; what it passes on keeps the order of what
// it was given, leaves only whole options out, never changes the program bubblewrap runs, and a
// filtered "--args" file filters to itself again.
//
// Input: the arguments, each ended by a NUL, up to an empty one; then the "--args" file, whose
// descriptor the harness puts in place of every value given to "--args".

#include "fuzz/property_check.h"
#include "host/web_sandbox_launcher.cpp"

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> SplitAtNul(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = std::min(text.find('\0', start), text.size());
        parts.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}

std::string Contents(int fd) {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// Whether every element of kept is in given, in the same order; values of "--args" are the
// launcher's own.
bool KeepsOrder(const std::vector<std::string>& given, const std::vector<std::string>& kept) {
    std::size_t g = 0;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const bool argsValue = k > 0 && kept[k - 1] == "--args";
        while (g < given.size() && given[g] != kept[k] && !argsValue) {
            ++g;
        }
        if (g == given.size()) {
            return false;
        }
        ++g;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> given;
    std::size_t at = 0;
    while (at < input.size()) {
        const std::size_t stop = input.find('\0', at);
        if (stop == std::string_view::npos || stop == at) {
            break;
        }
        given.emplace_back(input.substr(at, stop - at));
        at = stop + 1;
    }
    const std::string_view file = input.substr(std::min(at + 1, input.size()));

    // The lowest free descriptor: the launcher closes it as it reads it, and the file it writes
    // in its place takes the same number again.
    const int args = memfd_create("fuzz-args", MFD_CLOEXEC);
    CHECK(args >= 0);
    CHECK(write(args, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
    for (std::size_t i = 0; i + 1 < given.size(); ++i) {
        if (given[i] == "--args") {
            given[i + 1] = std::to_string(args);
        }
    }

    struct stat written {};
    CHECK(fstat(args, &written) == 0);
    const ino_t harnessFile = written.st_ino;

    const auto filtered = marrowbay::FilterOptions(given, false, {});
    if (filtered) {
        CHECK(KeepsOrder(given, *filtered));
        CHECK(marrowbay::CommandOf(*filtered) == marrowbay::CommandOf(given));
        // A file of the launcher's own in the harness's place: what it passes on as "--args".
        if (fstat(args, &written) == 0 && written.st_ino != harnessFile) {
            const std::vector<std::string> nested = SplitAtNul(Contents(args));
            const auto again = marrowbay::FilterOptions(nested, true, {});
            CHECK(again && *again == nested);
        }
    }
    if (fcntl(args, F_GETFD) != -1) {
        close(args);
    }
    return 0;
}
