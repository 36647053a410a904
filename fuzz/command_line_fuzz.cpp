// SPDX-License-Identifier: MIT
// The command line: any arguments give a settled record as the switches and the first plain
// argument say, and nothing breaks. Arguments are the input split at NUL bytes; whether a path
// exists is decided by the input too, so that "/name" is a switch or a file by turns.

#include "framework/command_line_info.h"
#include "fuzz/property_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace marrowbay;

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses which "/name" arguments name something that exists.
    const unsigned existing = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= rest.size() && arguments.size() < 64) {
        const std::size_t end = rest.find('\0', start);
        arguments.emplace_back(
            rest.substr(start, end == std::string_view::npos ? rest.npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    const PathExistsFn exists = [existing](const std::string& path) {
        return ((path.size() + existing) & 1) != 0;
    };
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }

    CCommandLineInfo info;
    ParseCommandLineArguments(info, argv, exists);

    bool embedding = false;
    bool automation = false;
    bool shellSwitch = false;
    bool printTo = false;
    std::string firstPlain;
    bool plainSeen = false;
    for (const auto& argument : arguments) {
        const bool isSwitch = IsSwitchArgument(argument, exists);
        // "-" always begins a switch; "/" only when nothing further follows it as a folder.
        if (!argument.empty() && argument.front() == '-') {
            CHECK(isSwitch);
        }
        if (argument.size() > 1 && argument.front() == '/' &&
            argument.find('/', 1) != std::string::npos) {
            CHECK(!isSwitch);
        }
        if (isSwitch) {
            const std::string_view name = std::string_view(argument).substr(1);
            embedding = embedding || EqualsIgnoringCase(name, "Embedding");
            automation = automation || EqualsIgnoringCase(name, "Automation");
            printTo = printTo || name == "pt";
            shellSwitch = shellSwitch || name == "p" || name == "pt" || name == "dde" ||
                          EqualsIgnoringCase(name, "Unregister") ||
                          EqualsIgnoringCase(name, "Unregserver");
        } else if (!plainSeen) {
            // An empty plain argument leaves the file name empty, so the next one is taken.
            firstPlain = StripEnclosingQuotes(argument);
            plainSeen = !firstPlain.empty();
        }
    }
    CHECK(info.m_bRunEmbedded == embedding);
    CHECK(info.m_bRunAutomated == automation);
    CHECK(info.m_bShowSplash == !(embedding || automation));
    CHECK(info.m_strFileName == firstPlain);
    if (!shellSwitch) {
        CHECK(info.m_nShellCommand ==
              (firstPlain.empty() ? CCommandLineInfo::FileNew : CCommandLineInfo::FileOpen));
    } else {
        CHECK(info.m_nShellCommand != CCommandLineInfo::FileNew &&
              info.m_nShellCommand != CCommandLineInfo::FileOpen);
    }
    // Printer, driver and port come only after a print-to switch (a later switch may still change
    // the command).
    if (!printTo) {
        CHECK(info.m_strPrinterName.empty() && info.m_strDriverName.empty() &&
              info.m_strPortName.empty());
    }

    // Quotes: only a leading one and, with it, the last one go.
    const std::string stripped = StripEnclosingQuotes(rest);
    if (rest.empty() || rest.front() != '"') {
        CHECK(stripped == rest);
    } else {
        CHECK(stripped.size() == rest.size() - (rest.find('"', 1) == rest.npos ? 1 : 2));
    }
    return 0;
}
