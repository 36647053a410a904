// SPDX-License-Identifier: MIT

#include "framework/command_line_info.h"

#include "framework/ascii_case.h"

#include <sys/stat.h>

namespace marrowbay {

void CCommandLineInfo::ParseParam(std::string_view param, bool flag, bool last) {
    if (flag) {
        ParseParamFlag(param);
    } else {
        ParseParamNotFlag(param);
    }
    ParseLast(last);
}

// One leading character is already gone, so "--help" arrives as "-help", while "-help" arrives as
// "help" and matches nothing. Unknown switches are ignored.
void CCommandLineInfo::ParseParamFlag(std::string_view param) {
    // The print and DDE requests compare exactly; the others in any letter case.
    if (param == "pt") {
        m_nShellCommand = FilePrintTo;
    } else if (param == "p") {
        m_nShellCommand = FilePrint;
    } else if (EqualsIgnoringAsciiCase(param, "Unregister") ||
               EqualsIgnoringAsciiCase(param, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (param == "dde") {
        m_nShellCommand = FileDDE;
    } else if (EqualsIgnoringAsciiCase(param, "Embedding")) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (EqualsIgnoringAsciiCase(param, "Automation")) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    } else if (param == "-help") {
        m_bShowHelp = true;
    } else if (param == "-version") {
        m_bShowVersion = true;
    }
}

// Words fill the fields in order of arrival. The printer, driver and port are taken only if "pt"
// came before them; otherwise words after the file name are dropped.
void CCommandLineInfo::ParseParamNotFlag(std::string_view param) {
    if (m_strFileName.empty()) {
        m_strFileName = StripEnclosingQuotes(param);
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty()) {
        m_strPrinterName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty()) {
        m_strDriverName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.empty()) {
        m_strPortName = param;
    }
}

void CCommandLineInfo::ParseLast(bool last) {
    if (!last) {
        return;
    }
    // This waits for the last argument because a switch may follow the file name: "a.txt" alone
    // becomes FileOpen, but "a.txt -p" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) {
        m_nShellCommand = FileOpen;
    }
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as
    // existing.
    return lstat(path.c_str(), &info) == 0;
}

bool IsSwitchArgument(std::string_view argument, const PathExistsFn& exists) {
    if (argument.empty()) {
        return false;
    }
    if (argument.front() == '-') {
        return true;
    }
    if (argument.front() != '/') {
        return false;
    }
    // "/home/a.txt" is a file by its second slash, without asking exists. "/p" is a switch unless
    // something exists at that path.
    return argument.find('/', 1) == std::string_view::npos && !exists(std::string(argument));
}

void ParseCommandLineArguments(CCommandLineInfo& info, std::span<const char* const> arguments,
                               const PathExistsFn& exists) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A null entry is read as an empty word and still passed on, so the last flag reaches
        // ParseParam.
        std::string_view argument = arguments[i] ? arguments[i] : "";
        const bool last = i + 1 == arguments.size();
        if (IsSwitchArgument(argument, exists)) {
            info.ParseParam(argument.substr(1), true, last);
        } else {
            info.ParseParam(argument, false, last);
        }
    }
}

std::string StripEnclosingQuotes(std::string_view path) {
    if (path.empty() || path.front() != '"') {
        return std::string(path);
    }
    path.remove_prefix(1);
    // Text after the closing quote is kept: "a b".txt in quotes as shown gives a b.txt. Without a
    // closing quote, just the leading one goes.
    if (const auto close = path.rfind('"'); close != std::string_view::npos) {
        return std::string(path.substr(0, close)) + std::string(path.substr(close + 1));
    }
    return std::string(path);
}

std::string CommandLineHelpText(std::string_view programName, const CommandLineHelp& help) {
    std::string text = "Usage: ";
    text += programName;
    text += " [FILE] [SWITCH...]\n";
    text += help.about;
    text += "\n"
            "Switches begin with - or /. An argument that begins with / is a file when it names\n"
            "an existing file or holds a further /.\n"
            "  -Embedding, -Automation     start without the splash screen\n"
            "  -Unregister, -Unregserver   delete the saved settings and end\n"
            "  -p, -pt, -dde               requests of other shells: end at once, nothing printed\n"
            "  --help                      show this help and end\n"
            "  --version                   show the version and end\n";
    if (!help.settingsFile.empty()) {
        text += "\nSettings: " + help.settingsFile + "\n";
    }
    return text;
}

std::string CommandLineVersionText(std::string_view title, std::string_view version) {
    return std::string(title) + " " + std::string(version) + "\n";
}

} // namespace marrowbay
