// SPDX-License-Identifier: MIT
// The real program started with arguments: a file to open, the unregister switches, requests it
// ends on, --help and --version; and the settings file it leaves behind. Also started as odd
// environments start it: without standard descriptors, with a low open-file limit, with a relative
// XDG folder.

#include "tests/support/file_text.h"
#include "tests/support/launcher.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

// The visible window titled exactly "Marrowbay", once it shows up (xdotool matches names without
// regard to case, and the splash screen, up first, carries the program's name "marrowbay").
unsigned long WindowTitledMarrowbay() {
    unsigned long found = 0;
    WaitUntil(
        [&] {
            const auto out =
                RunTool({"xdotool", "search", "--onlyvisible", "--name", "^Marrowbay$"});
            std::istringstream ids(out.value_or(""));
            for (unsigned long id = 0; ids >> id;) {
                if (WindowTitle(id) == "Marrowbay") {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        {.interval = 50ms});
    return found;
}

// Once the game's window is there, closes it as the window manager's close button does: whether
// the program then ended with 0.
bool WindowComesAndClosesCleanly(ProgramRun& program) {
    const unsigned long window = WindowTitledMarrowbay();
    return window != 0 && SendCloseRequest(window) && program.WaitForExit() == 0;
}

class ProgramArguments : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* runTmp = std::getenv("MARROWBAY_TEST_TMP");
        const fs::path base = runTmp ? fs::path(runTmp) : fs::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = base / "program_arguments" / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "files");
        // Each case has settings of its own; the program takes the folder from its environment.
        const char* before = std::getenv("XDG_CONFIG_HOME");
        savedConfigHome_ = before ? before : "";
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    void TearDown() override { setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1); }

    fs::path KeyFolder() const {
        return folder_ / "config" / "Local AppWizard-Generated Applications";
    }
    fs::path Ini() const { return KeyFolder() / "Marrowbay.ini"; }
    fs::path File(const std::string& name) const { return folder_ / "files" / name; }

    void WriteIni(const std::string& text) const {
        fs::create_directories(KeyFolder());
        std::ofstream(Ini(), std::ios::binary) << text;
    }

    fs::path folder_;
    std::string savedConfigHome_;
};

TEST_F(ProgramArguments, ReadableFileStartsTheGameAndIsFile1AtExit) {
    std::ofstream(File("level.mrw")) << "kept as it is";
    WriteIni("[Recent File List]\nFile1=/older\n[Settings]\nPreviewPages=2\n");
    ProgramRun program({.arguments = {File("level.mrw").string()}});
    ASSERT_TRUE(program.WaitForLine(TracePrefix(TraceKind::kNavigate) + "res://"));
    const unsigned long window = WindowTitledMarrowbay();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_EQ(program.WaitForExit(), 0);
    const std::string ini = ReadFile(Ini());
    EXPECT_NE(
        ini.find("[Recent File List]\nFile1=" + File("level.mrw").string() + "\nFile2=/older\n"),
        std::string::npos)
        << ini;
    EXPECT_NE(ini.find("[Settings]\nPreviewPages=2\n"), std::string::npos) << ini;
    EXPECT_EQ(ReadFile(File("level.mrw")), "kept as it is");
}

TEST_F(ProgramArguments, FileThatCannotBeOpenedIsReportedAndTheProgramEnds) {
    fs::create_directory(File("folder"));
    // Without the splash screen, which would take the first key for itself.
    ProgramRun program({.arguments = {File("folder").string(), "-Embedding"}});
    // The message box is the only window; OK ends the program without a game page.
    const unsigned long box = WindowTitledMarrowbay();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(box), "key", "Return"}));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_FALSE(program.WaitForLine(TracePrefix(TraceKind::kNavigate)));
}

TEST_F(ProgramArguments, UnregserverRemovesTheSettingsShowsTheMessageAndEnds) {
    WriteIni("[Recent File List]\nFile1=/x\n");
    ProgramRun program({.arguments = {"/unregserver"}});
    const unsigned long box = WindowTitledMarrowbay();
    ASSERT_NE(box, 0u);
    EXPECT_FALSE(fs::exists(Ini()));
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(box), "key", "Return"}));
    ASSERT_TRUE(program.WaitForExit().has_value());
    // Nothing was written at exit: the file and its folder stay gone.
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_FALSE(fs::exists(KeyFolder()));
    EXPECT_TRUE(fs::exists(folder_ / "config"));
    EXPECT_FALSE(program.WaitForLine(TracePrefix(TraceKind::kNavigate)));
}

TEST_F(ProgramArguments, UnregisterWithEmbeddingEndsWithoutAMessage) {
    WriteIni("[Recent File List]\nFile1=/x\n");
    std::ofstream(KeyFolder() / "Other.ini") << "[Settings]\n"; // someone else's: the folder stays
    ProgramRun program({.arguments = {"-UNREGISTER", "/Embedding"}});
    ASSERT_TRUE(program.WaitForExit().has_value()); // a message box would hold it open
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_TRUE(fs::exists(KeyFolder() / "Other.ini"));
}

// However the program ends, a settings file with a line it cannot read keeps its recent-file list
// and that line.
TEST_F(ProgramArguments, EveryWayOutKeepsTheSettingsItCouldNotFullyRead) {
    const std::string settings = "[Recent File List]\nFile1=/home/u/keep1.mbay\n"
                                 "this line is not a key\n";
    std::ofstream(File("level.mrw")) << "";
    fs::create_directory(File("folder"));
    enum class End { Close, AnswerMessage, ByItself };
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        End end;
    } cases[] = {
        {"File > Exit", {"-Embedding"}, End::Close},
        {"print", {"-p", File("level.mrw").string()}, End::ByItself},
        {"print to",
         {"-pt", File("level.mrw").string(), "printer", "driver", "port"},
         End::ByItself},
        {"dde", {"/dde"}, End::ByItself},
        {"failed open", {File("folder").string(), "-Embedding"}, End::AnswerMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(settings);
        ProgramRun program({.arguments = c.arguments});
        if (c.end == End::Close) {
            ASSERT_TRUE(program.WaitForLine(TracePrefix(TraceKind::kNavigate) + "res://"));
            const unsigned long window = WindowTitledMarrowbay();
            ASSERT_NE(window, 0u);
            ASSERT_TRUE(SendCloseRequest(window)); // the way File > Exit goes too
        } else if (c.end == End::AnswerMessage) {
            const unsigned long box = WindowTitledMarrowbay();
            ASSERT_NE(box, 0u);
            ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(box), "key", "Return"}));
        }
        ASSERT_TRUE(program.WaitForExit().has_value());
        if (c.end != End::Close) {
            EXPECT_FALSE(program.WaitForLine(TracePrefix(TraceKind::kNavigate)));
        }
        const std::string ini = ReadFile(Ini());
        EXPECT_NE(ini.find("[Recent File List]\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("File1=/home/u/keep1.mbay\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("this line is not a key\n"), std::string::npos) << ini;
        EXPECT_FALSE(fs::exists(KeyFolder() / "Marrowbay.ini.bad"));
    }
}

// Started by a shell that closed its standard descriptors, or lowered the soft open-file limit
// far below what the toolkit and the engine need: the game's window still comes and closes.
TEST_F(ProgramArguments, OddDescriptorsAndLimitsStillShowTheWindow) {
    const struct {
        const char* name;
        const char* script; // run by sh with the program as $0
    } cases[] = {
        {"standard error closed", "exec \"$0\" 2>&-"},
        {"all three closed", "exec \"$0\" <&- >&- 2>&-"},
        {"prlimit soft 32", "exec prlimit --nofile=32: \"$0\""},
        {"ulimit soft 32", "ulimit -S -n 32 && exec \"$0\""},
    };
    const char* program = std::getenv("MARROWBAY_PROGRAM");
    ASSERT_NE(program, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run({.path = "/bin/sh",
                        .arguments = {"-c", c.script, program, "-Embedding"},
                        .trace = false}); // its standard output may be closed
        EXPECT_TRUE(WindowComesAndClosesCleanly(run));
    }
}

// A relative XDG_CONFIG_HOME is not valid: the settings go to the default folder in the home
// folder, never to a folder below wherever the program was started.
TEST_F(ProgramArguments, RelativeConfigFolderIsIgnored) {
    const char* program = std::getenv("MARROWBAY_PROGRAM");
    ASSERT_NE(program, nullptr);
    const fs::path home = folder_ / "home";
    const fs::path started = folder_ / "started";
    fs::create_directories(home);
    fs::create_directories(started);
    ProgramRun run({.path = "/bin/sh",
                    .arguments = {"-c", "cd \"$1\" && exec \"$0\" -Embedding", program, started},
                    .environment = {{"XDG_CONFIG_HOME", "config"}, {"HOME", home.string()}},
                    .trace = false});
    ASSERT_TRUE(WindowComesAndClosesCleanly(run));
    EXPECT_TRUE(
        fs::exists(home / ".config" / "Local AppWizard-Generated Applications" / "Marrowbay.ini"));
    EXPECT_FALSE(fs::exists(started / "config"));
}

TEST_F(ProgramArguments, HelpAndVersionPrintAndEndWithoutADisplay) {
    const char* program = std::getenv("MARROWBAY_PROGRAM");
    ASSERT_NE(program, nullptr);
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    const auto help = RunTool({program, "--help"}); // nullopt unless it exits with 0
    const auto version = RunTool({program, "-embedding", "--version"});
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_TRUE(help.has_value());
    EXPECT_TRUE(help->starts_with("Usage: marrowbay [FILE]")) << *help;
    EXPECT_NE(help->find("-Unregserver"), std::string::npos) << *help;
    ASSERT_TRUE(version.has_value());
    EXPECT_TRUE(version->starts_with("Marrowbay ")) << *version;
    EXPECT_FALSE(fs::exists(Ini())); // neither ran far enough to touch the settings
}

} // namespace
} // namespace marrowbay::testing
