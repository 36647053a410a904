// SPDX-License-Identifier: MIT
// The launcher reads the engine's bubblewrap arguments with a table of bubblewrap's options; the
// installed bubblewrap's own help must agree with it, option for option and value for value, so
// that a bubblewrap with new options or new values fails here before it fails a start as root.

#include "host/web_sandbox_launcher.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace marrowbay {
namespace {

// Each option of a help text with the number of values its line names ("--bind SRC DEST": 2).
std::vector<std::pair<std::string, int>> OptionsOfHelp(const std::string& help) {
    std::vector<std::pair<std::string, int>> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 2, "--") != 0) {
            continue;
        }
        // The option's part ends where the description begins, after two spaces (or one, where
        // the option's part is too long for its column): its values are the words in capitals.
        const std::string part = line.substr(start, line.find("  ", start) - start);
        std::istringstream words(part);
        std::string name;
        words >> name;
        int values = 0;
        for (std::string word; words >> word;) {
            bool capitals = true;
            for (const char c : word) {
                capitals = capitals && (std::isupper(static_cast<unsigned char>(c)) ||
                                        std::isdigit(static_cast<unsigned char>(c)) || c == '_');
            }
            if (!capitals) {
                break;
            }
            ++values;
        }
        options.emplace_back(name, values);
    }
    return options;
}

TEST(WebSandboxLauncher, KnowsTheInstalledBubblewrapsOptions) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("bwrap --help 2>&1", "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string help;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        help.append(buffer, got);
    }
    const auto options = OptionsOfHelp(help);
    ASSERT_GT(options.size(), 40u) << "bubblewrap's help has no options:\n" << help;
    for (const auto& [name, values] : options) {
        EXPECT_EQ(BubblewrapOptionValueCount(name), std::optional(values)) << name;
    }
}

TEST(WebSandboxLauncher, ReadsAHelpLineByLine) {
    const auto options = OptionsOfHelp("usage: bwrap [OPTIONS...] [--] COMMAND [ARGS...]\n\n"
                                       "    --help                       Print this help\n"
                                       "    --bind SRC DEST              Bind mount SRC on DEST\n"
                                       "    --overlay RWSRC WORKDIR DEST Mount overlayfs on DEST\n"
                                       "                                 WORKDIR an empty DIR\n");
    const std::vector<std::pair<std::string, int>> expected = {
        {"--help", 0}, {"--bind", 2}, {"--overlay", 3}};
    EXPECT_EQ(options, expected);
}

} // namespace
} // namespace marrowbay
