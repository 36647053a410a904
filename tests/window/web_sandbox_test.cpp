// SPDX-License-Identifier: MIT
// The real program runs the engine's web process in its sandbox where the machine allows it, and
// without it, saying why, where it cannot (bubblewrap missing, or a path the engine would lend
// out of the player's reach); the game loads either way. In the sandbox the web process has no
// capabilities and reads neither the system's secrets nor the player's files, whether the program
// runs as root or as an ordinary user; run by root, it runs as nobody even where root's X
// authority is out of nobody's reach, and in an IPC namespace of its own.

#include "framework/build_config.h"
#include "host/web_sandbox.h"
#include "tests/desktop/wayland_accessibility.h"
#include "tests/support/launcher.h"
#include "tests/support/param_name.h"
#include "tests/support/temp_folder_test.h"
#include "tests/support/trace_lines.h"
#include "tests/support/web_view.h"
#include "tests/support/x_window.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace marrowbay::testing {
namespace {

// Sets an environment variable for the programs this test starts, and restores it afterwards.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The sandbox's trace line whole: on, or off with its reason.
std::string SandboxLine(ProgramRun& run) {
    return run
        .WaitForLine([](const std::string& line) {
            return IsTraceLine(line, TraceKind::kSandboxOn) ||
                   IsTraceLine(line, TraceKind::kSandboxOff);
        })
        .value_or("(no sandbox line)");
}

std::string SandboxOff(const std::string& reason) {
    return TracePrefix(TraceKind::kSandboxOff) + reason;
}

bool PageLoaded(ProgramRun& run) {
    return run.WaitForLine(TracePrefix(TraceKind::kLoaded)).has_value();
}

TEST(WebSandbox, OnWhereTheMachineAllowsIt) {
    ProgramRun run;
    const auto& usable = WebSandboxUsable();
    EXPECT_EQ(SandboxLine(run),
              usable ? TracePrefix(TraceKind::kSandboxOn) : SandboxOff(usable.GetError().what));
    EXPECT_TRUE(PageLoaded(run));
}

TEST(WebSandbox, OffWithItsReasonWhereBubblewrapIsMissing) {
    // The program finds the sandbox's tools on the search path; here they are not on it.
    const ScopedEnvironment path("PATH", "/nonexistent");
    ProgramRun run;
    EXPECT_EQ(SandboxLine(run), SandboxOff("bubblewrap (bwrap) is not installed"));
    EXPECT_TRUE(PageLoaded(run));
}

// A line of /proc/<pid>/status without its name ("Uid:", "CapEff:"), "" when there is none.
std::string StatusField(int pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name)) {
            const auto value = line.find_first_not_of(" \t", name.size());
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

std::string FirstWord(const std::string& text) {
    return text.substr(0, text.find_first_of(" \t"));
}

// The engine's web process below the program, once the game has loaded; -1 when there is none.
int WebProcessOf(ProgramRun& run) {
    if (!PageLoaded(run)) {
        return -1;
    }
    for (const int process : DescendantsOf(run.Pid())) {
        std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("WebKitWebProc")) { // the kernel keeps 15 characters
            return process;
        }
    }
    return -1;
}

// Whether the web process could read a file: the file as its own view of the filesystem shows it
// (/proc/<pid>/root), opened with its user, group and supplementary groups. Its capabilities are
// those of that user here: the tests look at them apart.
bool WebProcessReads(int pid, const std::string& path) {
    const std::string uid = FirstWord(StatusField(pid, "Uid:"));
    const std::string gid = FirstWord(StatusField(pid, "Gid:"));
    std::string groups = StatusField(pid, "Groups:");
    std::vector<std::string> argv = {"setpriv", "--reuid=" + uid, "--regid=" + gid};
    if (groups.empty()) {
        argv.emplace_back("--clear-groups");
    } else {
        for (auto& c : groups) {
            c = c == ' ' ? ',' : c;
        }
        argv.push_back("--groups=" + groups.substr(0, groups.find_last_not_of(',') + 1));
    }
    argv.insert(argv.end(),
                {"--", "head", "-c", "1", "/proc/" + std::to_string(pid) + "/root" + path});
    return RunTool(argv).has_value();
}

// A player's files the web process must not read: a file in the home folder and the settings
// file, in folders of a test's own (the program is given them as its home and configuration).
class PlayerFiles {
  public:
    explicit PlayerFiles(const std::string& root) : root_(root) {
        std::filesystem::create_directories(root_ + "/home");
        std::filesystem::create_directories(root_ + "/config/" + kSettingsFolder);
        std::ofstream(Secret()) << "a player's own file\n";
        std::ofstream(Settings()) << "[Settings]\nPreview Pages=2\n";
    }
    std::string Home() const { return root_ + "/home"; }
    std::string Config() const { return root_ + "/config"; }
    std::string Secret() const { return Home() + "/secret.txt"; }
    std::string Settings() const { return Config() + "/" + kSettingsFolder + "/Marrowbay.ini"; }
    // Gives every file to the user, as a home of theirs would be.
    void GiveTo(uid_t uid, gid_t gid) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            EXPECT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
        }
        EXPECT_EQ(lchown(root_.c_str(), uid, gid), 0);
    }
    EnvironmentPairs Environment() const {
        return {{"HOME", Home()}, {"XDG_CONFIG_HOME", Config()}};
    }

  private:
    static constexpr char kSettingsFolder[] = "Local AppWizard-Generated Applications";
    std::string root_;
};

// What the web process of a run can read and do: nothing of root's, nothing of the player's. It
// runs as the user given.
void ExpectPowerless(int web, const PlayerFiles& files, uid_t user) {
    ASSERT_GT(web, 0) << "no web process below the program";
    EXPECT_EQ(FirstWord(StatusField(web, "Uid:")), std::to_string(user));
    EXPECT_EQ(StatusField(web, "CapEff:"), "0000000000000000");
    EXPECT_EQ(StatusField(web, "CapPrm:"), "0000000000000000");
    EXPECT_EQ(StatusField(web, "CapAmb:"), "0000000000000000");
    // Sanity: the reading works, on a file every user may read.
    EXPECT_TRUE(WebProcessReads(web, "/etc/passwd"));
    EXPECT_FALSE(WebProcessReads(web, "/etc/shadow"));
    EXPECT_FALSE(WebProcessReads(web, files.Secret()));
    EXPECT_FALSE(WebProcessReads(web, files.Settings()));
}

void ExpectPowerlessWebProcess(ProgramRun& run, const PlayerFiles& files, uid_t user) {
    ExpectPowerless(WebProcessOf(run), files, user);
}

class WebProcessPowers : public TempFolderTest {
  protected:
    WebProcessPowers() : TempFolderTest("marrowbay-web-powers-XXXXXX") {}
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // An X authority file of root's alone in a folder of root's alone, as xvfb-run makes it.
    std::string RootsPrivateAuthority(const std::string& contents) const {
        const std::string folder = Path("roots");
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        const std::string authority = folder + "/Xauthority";
        std::ofstream(authority) << contents;
        std::filesystem::permissions(authority, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write);
        return authority;
    }
};

// Why the tests of a sandbox started by root cannot run here; nullopt when they can.
std::optional<std::string> WhyNoSandboxOfRootsHere() {
    if (geteuid() != 0) {
        return "the program runs as root only when the tests do";
    }
    if (const auto& usable = WebSandboxUsable(); !usable) {
        return "this machine cannot run the sandbox: " + usable.GetError().what;
    }
    return std::nullopt;
}

uid_t Nobody() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 0;
}

// Where the program a root run starts lies, and where the launcher of its sandbox is put beside it.
struct LauncherLayout {
    const char* name;
    // The program's copy, and the launcher's copy (none when empty), under the test's folder;
    // both empty: the build's own program with the launcher the build puts beside it.
    std::string program;
    std::string launcher;
    std::filesystem::perms launcherMode;
    // Which file the engine's bubblewrap is started through: the launcher, or the program.
    bool throughLauncher;
};

std::string InstalledLauncher() {
    return "bin/" + std::string(kWebLauncherFromProgram);
}

const std::filesystem::perms kOwnerOnly = std::filesystem::perms::owner_all;
const std::filesystem::perms kGroupWritable =
    kOwnerOnly | std::filesystem::perms::group_all | std::filesystem::perms::others_read;

const LauncherLayout kLauncherLayouts[] = {
    {"BuildFolder", "", "", kOwnerOnly, true},
    {"InstalledInLibexec", "bin/marrowbay", InstalledLauncher(), kOwnerOnly, true},
    {"ProgramAlone", "alone/marrowbay", "", kOwnerOnly, false},
    // Root runs the launcher: one that others could have changed is not taken.
    {"LauncherOthersMayWrite", "shared/marrowbay", "shared/marrowbay-web-launcher", kGroupWritable,
     false},
};

void PrintTo(const LauncherLayout& layout, std::ostream* out) {
    *out << layout.name;
}

class RootsWebProcess : public WebProcessPowers,
                        public ::testing::WithParamInterface<LauncherLayout> {};

TEST_P(RootsWebProcess, RunsAsNobodyThroughTheLauncherFound) {
    if (const auto why = WhyNoSandboxOfRootsHere()) {
        GTEST_SKIP() << *why;
    }
    const LauncherLayout& layout = GetParam();
    const std::filesystem::path built = Environment("MARROWBAY_PROGRAM");
    std::filesystem::path program = built;
    std::filesystem::path launcher = built.parent_path() / std::string(kWebLauncherBesideProgram);
    if (!layout.program.empty()) {
        program = Path(layout.program);
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(built, program);
    }
    if (!layout.launcher.empty()) {
        const std::filesystem::path copy = std::filesystem::weakly_canonical(Path(layout.launcher));
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(launcher, copy);
        std::filesystem::permissions(copy, layout.launcherMode);
        launcher = copy;
    }
    const PlayerFiles files(Path("root"));
    ProgramOptions options{.path = program.string(), .environment = files.Environment()};
    // The program's debug lines come on its standard output, among the trace lines.
    options.environment.emplace_back("G_MESSAGES_DEBUG", "Marrowbay");
    ProgramRun run(options);
    const std::string through = "runs as nobody, started through ";
    const auto said = run.WaitForLine(
        [&](const std::string& line) { return line.find(through) != std::string::npos; });
    ASSERT_TRUE(said.has_value()) << "no debug line on the web process's identity";
    EXPECT_EQ(said->substr(said->find(through) + through.size()),
              (layout.throughLauncher ? launcher : program).string());
    // Started by root, bubblewrap would keep root's identity: the web process runs as nobody.
    ExpectPowerlessWebProcess(run, files, Nobody());
}

// Root's X authority where nobody cannot reach it (in root's home, or in a private folder as
// xvfb-run makes it): the web process still runs as nobody, given the authority's contents, and
// in an IPC namespace of its own.
TEST_F(WebProcessPowers, NobodyWithRootsAuthorityOutOfReach) {
    if (const auto why = WhyNoSandboxOfRootsHere()) {
        GTEST_SKIP() << *why;
    }
    const PlayerFiles files(Path("root"));
    const std::string cookie = "an authority of root's own\n";
    const std::string authority = RootsPrivateAuthority(cookie);
    ProgramOptions options{.environment = files.Environment()};
    options.environment.emplace_back("XAUTHORITY", authority);
    ProgramRun run(options);
    const int web = WebProcessOf(run);
    ExpectPowerless(web, files, Nobody());
    ASSERT_GT(web, 0);
    EXPECT_TRUE(WebProcessReads(web, authority));
    std::ifstream lent("/proc/" + std::to_string(web) + "/root" + authority);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lent), {}), cookie);
    std::error_code error;
    EXPECT_NE(std::filesystem::read_symlink("/proc/" + std::to_string(web) + "/ns/ipc", error),
              std::filesystem::read_symlink("/proc/self/ns/ipc", error));
}

// Root's screen reader reads the page: the web process, run as nobody, reaches the engine's filter
// of root's accessibility bus, which lets in root only, as the root of its own user namespace.
TEST_F(WebProcessPowers, PageInRootsAccessibilityTree) {
    if (const auto why = WhyNoSandboxOfRootsHere()) {
        GTEST_SKIP() << *why;
    }
    const PlayerFiles files(Path("root"));
    EnvironmentPairs environment = files.Environment();
    environment.emplace_back("NO_AT_BRIDGE", "0"); // the test session turns the bridge off
    ProgramRun run({.environment = environment});
    const int web = WebProcessOf(run);
    ExpectPowerless(web, files, Nobody());
    ASSERT_GT(web, 0);
    EXPECT_TRUE(WaitUntil(
        [&] { return HasAccessibleObject(run.Pid(), "", "push button", "0 Points"); }, kOnMainLoop))
        << "the page's score button is not in the accessibility tree";
}

INSTANTIATE_TEST_SUITE_P(Layouts, RootsWebProcess, ::testing::ValuesIn(kLauncherLayouts),
                         ParamName{});

// The program run by nobody, the files' owner then, with a home and a runtime folder of its own
// under the test's folder (for a test run as root).
std::unique_ptr<ProgramRun> RunAsNobody(const std::filesystem::path& folder,
                                        const PlayerFiles& files, EnvironmentPairs extra = {}) {
    const passwd* nobody = getpwnam("nobody");
    EXPECT_NE(nobody, nullptr);
    if (!nobody) {
        return nullptr;
    }
    files.GiveTo(nobody->pw_uid, nobody->pw_gid);
    // The test's folder must let nobody through to the player's.
    std::filesystem::permissions(folder, std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string runtime = files.Home() + "/../runtime";
    std::filesystem::create_directories(runtime);
    EXPECT_EQ(lchown(runtime.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    EnvironmentPairs environment = files.Environment();
    environment.insert(environment.end(), {{"XDG_RUNTIME_DIR", runtime},
                                           {"XDG_CACHE_HOME", files.Home() + "/.cache"},
                                           {"XDG_DATA_HOME", files.Home() + "/.local/share"},
                                           {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}});
    environment.insert(environment.end(), extra.begin(), extra.end());
    return std::make_unique<ProgramRun>(
        ProgramOptions{.path = "setpriv",
                       .arguments = {"--reuid=" + std::to_string(nobody->pw_uid),
                                     "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
                                     "--", Environment("MARROWBAY_PROGRAM")},
                       .environment = environment});
}

TEST_F(WebProcessPowers, NoneOfThePlayersWhenAnOrdinaryUserRunsIt) {
    if (const auto& usable = WebSandboxUsable(); !usable) {
        GTEST_SKIP() << "this machine cannot run the sandbox: " << usable.GetError().what;
    }
    if (geteuid() != 0) {
        // WebProcessReads takes on the web process's groups, which only root may set.
        GTEST_SKIP() << "reading files as the web process (setpriv --groups) needs root";
    }
    const PlayerFiles files(Path("player"));
    // Run as root, the test has the program run as "nobody", with a home of its own.
    const auto run = RunAsNobody(Path(""), files);
    ASSERT_NE(run, nullptr);
    ExpectPowerlessWebProcess(*run, files, Nobody());
}

// The X authority file behind a folder the player may not enter, named so or found in a home of
// that kind: the engine would lend the web process a path bubblewrap cannot reach, so the game
// starts without the sandbox and says why.
TEST_F(WebProcessPowers, OffWithItsReasonWhereALentPathIsOutOfReach) {
    if (const auto why = WhyNoSandboxOfRootsHere()) {
        GTEST_SKIP() << *why;
    }
    const PlayerFiles files(Path("player"));
    const std::string authority = RootsPrivateAuthority("");
    const std::string home = std::filesystem::path(authority).parent_path().string();
    const std::pair<EnvironmentPairs, std::string> cases[] = {
        {{{"XAUTHORITY", authority}}, authority},
        {{{"HOME", home}}, home + "/.Xauthority"},
    };
    for (const auto& [environment, unreachable] : cases) {
        SCOPED_TRACE(environment.front().first);
        const auto run = RunAsNobody(Path(""), files, environment);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(SandboxLine(*run), SandboxOff("the web process would be lent " + unreachable +
                                                ", which this user cannot reach"));
        EXPECT_TRUE(PageLoaded(*run));
    }
}

} // namespace
} // namespace marrowbay::testing
