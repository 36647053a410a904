// SPDX-License-Identifier: MIT

#include "framework/command_line_info.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace marrowbay {
namespace {

using Cmd = CCommandLineInfo::ShellCommand;

// One row of the table, filled by position, so the order of the members matters: a row that sets
// help must also write out embedded, automated and printTo before it. Members left off the end
// keep their defaults.
struct ParseCase {
    const char* name;
    std::vector<const char*> arguments;
    Cmd command;
    std::string fileName;
    bool showSplash;
    bool embedded = false;
    bool automated = false;
    // A row that sets this needs three strings, since the test reads entries 0 to 2 without a size
    // check.
    std::vector<std::string> printTo = {"", "", ""}; // printer, driver, port
    bool help = false;
    bool version = false;
};

// Entries that stand in for what exists on disk, so that the "/" rule is tested exactly.
const std::set<std::string> kExisting = {"/", "/srv", "/dde"};

// Handed to the parser as its existence check. The match is exact, so /srv exists while
// /nosuchthing and /P do not.
bool FakeExists(const std::string& path) {
    return kExisting.contains(path);
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, FillsTheRecord) {
    const ParseCase& c = GetParam();
    CCommandLineInfo info;
    ParseCommandLineArguments(info, c.arguments, FakeExists);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.fileName);
    EXPECT_EQ(info.m_bShowSplash, c.showSplash);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
    EXPECT_EQ(info.m_strPrinterName, c.printTo[0]);
    EXPECT_EQ(info.m_strDriverName, c.printTo[1]);
    EXPECT_EQ(info.m_strPortName, c.printTo[2]);
    EXPECT_EQ(info.m_bShowHelp, c.help);
    EXPECT_EQ(info.m_bShowVersion, c.version);
}

// The rows show how arguments build on each other. With -embedding game.mrw the switch sets
// embedded and turns the splash off, then the file changes FileNew to FileOpen. After -pt the
// plain arguments fill file, printer, driver and port in turn, and a fifth is dropped. A file does
// not replace an unregister command. The print and DDE switches match in lower case, while
// embedding, automation and unregister match in any case.
const ParseCase kParseCases[] = {
    {"Nothing", {}, Cmd::FileNew, "", true},
    {"RelativeFile", {"game.mrw"}, Cmd::FileOpen, "game.mrw", true},
    {"QuotedFile", {"\"my game.mrw\""}, Cmd::FileOpen, "my game.mrw", true},
    {"QuotedAbsoluteFile", {"\"/tmp/a b/c\""}, Cmd::FileOpen, "/tmp/a b/c", true},
    {"InnerQuoteKept", {"a\"b"}, Cmd::FileOpen, "a\"b", true},
    {"FirstPlainArgumentWins", {"one", "two"}, Cmd::FileOpen, "one", true},
    {"EmbeddingSlashLower", {"/embedding"}, Cmd::FileNew, "", false, true},
    {"EmbeddingDashUpper", {"-EMBEDDING"}, Cmd::FileNew, "", false, true},
    {"Automation", {"/Automation"}, Cmd::FileNew, "", false, false, true},
    {"EmbeddingWithFile", {"-embedding", "game.mrw"}, Cmd::FileOpen, "game.mrw", false, true},
    {"PrintUpperIgnored", {"/P"}, Cmd::FileNew, "", true},
    {"PrintToUpperIgnored", {"-PT"}, Cmd::FileNew, "", true},
    {"DdeUpperIgnored", {"-DDE"}, Cmd::FileNew, "", true},
    {"Print", {"-p", "a.txt"}, Cmd::FilePrint, "a.txt", true},
    {"PrintTo",
     {"-pt", "a.txt", "printer", "driver", "port", "extra"},
     Cmd::FilePrintTo,
     "a.txt",
     true,
     false,
     false,
     {"printer", "driver", "port"}},
    {"PrintToAfterFile",
     {"a.txt", "/pt", "printer"},
     Cmd::FilePrintTo,
     "a.txt",
     true,
     false,
     false,
     {"printer", "", ""}},
    {"PrintNamesIgnoredWithoutPrintTo", {"a.txt", "printer"}, Cmd::FileOpen, "a.txt", true},
    {"Dde", {"-dde"}, Cmd::FileDDE, "", true},
    {"Unregserver", {"/unregserver"}, Cmd::AppUnregister, "", true},
    {"UnregisterAnyCase", {"-UNREGISTER"}, Cmd::AppUnregister, "", true},
    {"UnregisterEmbedding", {"/Unregister", "/Embedding"}, Cmd::AppUnregister, "", false, true},
    {"UnregisterWithFileStaysUnregister",
     {"-unregister", "a.txt"},
     Cmd::AppUnregister,
     "a.txt",
     true},
    {"OtherSwitchIgnored", {"-fullscreen"}, Cmd::FileNew, "", true},
    {"BareDashIgnored", {"-"}, Cmd::FileNew, "", true},
    // Absolute paths: a further "/" or an existing entry makes the argument a path.
    {"AbsolutePath", {"/home/player/game.mrw"}, Cmd::FileOpen, "/home/player/game.mrw", true},
    {"AbsoluteFolderPath", {"/srv/"}, Cmd::FileOpen, "/srv/", true},
    {"ExistingRootEntry", {"/srv"}, Cmd::FileOpen, "/srv", true},
    {"RootItself", {"/"}, Cmd::FileOpen, "/", true},
    {"ExistingEntryNamedLikeSwitch", {"/dde"}, Cmd::FileOpen, "/dde", true},
    {"MissingRootEntryIsSwitch", {"/nosuchthing"}, Cmd::FileNew, "", true},
    {"PathThenSwitch", {"/tmp/x", "/automation"}, Cmd::FileOpen, "/tmp/x", false, false, true},
    {"DashAlwaysSwitch", {"-/tmp/x"}, Cmd::FileNew, "", true},
    {"Help", {"--help"}, Cmd::FileNew, "", true, false, false, {"", "", ""}, true},
    {"Version", {"--version"}, Cmd::FileNew, "", true, false, false, {"", "", ""}, false, true},
    {"SingleDashHelpIgnored", {"-help"}, Cmd::FileNew, "", true},
    {"HelpWithOthers",
     {"-embedding", "--help"},
     Cmd::FileNew,
     "",
     false,
     true,
     false,
     {"", "", ""},
     true},
};

INSTANTIATE_TEST_SUITE_P(Table, CommandLineParse, ::testing::ValuesIn(kParseCases),
                         testing::ParamName{});

TEST(CommandLineSwitch, SlashRuleAsksTheRealFileSystem) {
    EXPECT_FALSE(IsSwitchArgument("/"));     // the root always exists
    EXPECT_FALSE(IsSwitchArgument("/proc")); // so does /proc on Linux
    // One leading slash and no such entry on disk makes a switch; the next line has a second
    // slash, which makes a path even though nothing exists there.
    EXPECT_TRUE(IsSwitchArgument("/marrowbay-no-such-entry-at-the-root"));
    EXPECT_FALSE(IsSwitchArgument("/marrowbay-no-such-entry/at-all"));
    EXPECT_FALSE(IsSwitchArgument(""));
    EXPECT_FALSE(IsSwitchArgument("relative"));
}

// A closing quote is taken off only when one also stands at the start: ab" stays as it is, while
// "a b loses its lone leading quote. Inner quotes stay, so "a"b"c" gives a"b"c.
TEST(CommandLineQuotes, StripsLeadingAndLastQuote) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"a b\"", "a b"}, {"\"a b", "a b"},   {"\"a\"b\"c\"", "a\"b\"c"},
        {"ab\"", "ab\""},   {"plain", "plain"}, {"\"\"", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripEnclosingQuotes(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace marrowbay

// The help text is the framework's switches around the program's own words: nothing of a
// particular program comes from the framework itself.
TEST(CommandLineHelp, CarriesTheProgramsWordsAndNoOthers) {
    // Empty program words must leave no empty Settings label behind, and the --version line then
    // ends the text.
    const std::string bare = marrowbay::CommandLineHelpText("prog", {});
    EXPECT_TRUE(bare.starts_with("Usage: prog [FILE] [SWITCH...]\n\nSwitches begin with")) << bare;
    EXPECT_EQ(bare.find("Marrowbay"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("Settings:"), std::string::npos) << bare;
    EXPECT_TRUE(bare.ends_with("  --version                   show the version and end\n")) << bare;

    const std::string full =
        marrowbay::CommandLineHelpText("prog", {"Play a game.\n", "$XDG_CONFIG_HOME/Key/Game.ini"});
    // The description lands between the usage line and the blank line before the switches, and the
    // settings path follows the last switch after a blank line of its own.
    EXPECT_TRUE(full.starts_with("Usage: prog [FILE] [SWITCH...]\nPlay a game.\n\nSwitches"))
        << full;
    EXPECT_TRUE(full.ends_with("end\n\nSettings: $XDG_CONFIG_HOME/Key/Game.ini\n")) << full;
    EXPECT_EQ(marrowbay::CommandLineVersionText("Game", "1.2"), "Game 1.2\n");
}
