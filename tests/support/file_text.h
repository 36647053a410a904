// SPDX-License-Identifier: MIT

#pragma once

// A file's whole text, read and written as bytes. Header only: the unit tests use it too.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace marrowbay::testing {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file's bytes with these.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace marrowbay::testing
