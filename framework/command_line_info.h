// SPDX-License-Identifier: MIT

#pragma once

// The command-line record and its parser. Display-free.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace marrowbay {

class CCommandLineInfo {
  public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

    // "--help" and "--version", the requests every program of this desktop answers.
    bool m_bShowHelp = false;
    bool m_bShowVersion = false;

    virtual ~CCommandLineInfo() = default;

    // One argument: param without its leading "-" or "/" when flag is true; last marks the final
    // argument, after which the record settles the shell command and the splash flag.
    virtual void ParseParam(std::string_view param, bool flag, bool last);

  private:
    void ParseParamFlag(std::string_view param);
    void ParseParamNotFlag(std::string_view param);
    void ParseLast(bool last);
};

// Whether something exists at a path (any kind of file); replaceable for tests.
using PathExistsFn = std::function<bool(const std::string&)>;
bool PathExists(const std::string& path);

// Every absolute path here begins with "/", so "/" introduces a switch only when the rest holds no
// further "/" and the whole argument names nothing that exists; "-" always introduces one.
bool IsSwitchArgument(std::string_view argument, const PathExistsFn& exists = PathExists);

// Feeds the arguments after the program name to info, one by one.
void ParseCommandLineArguments(CCommandLineInfo& info, std::span<const char* const> arguments,
                               const PathExistsFn& exists = PathExists);

// Removes enclosing double quotes: a leading one and, with it, the last one.
std::string StripEnclosingQuotes(std::string_view path);

// What --help says of the program itself, given by the program: what it does and what FILE
// means to it (whole lines), and where its settings file is (none when empty).
struct CommandLineHelp {
    std::string about;
    std::string settingsFile;
};

// Texts for --help and --version.
std::string CommandLineHelpText(std::string_view programName, const CommandLineHelp& help);
std::string CommandLineVersionText(std::string_view title, std::string_view version);

} // namespace marrowbay
