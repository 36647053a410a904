// SPDX-License-Identifier: MIT

#include "framework/app_profile.h"
#include "framework/gobject_ptr.h"
#include "framework/settings_store.h"
#include "framework/settings_text.h"
#include "framework/win_app.h"
#include "resources/program_resources.h"
#include "tests/support/debug_lines.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder_test.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marrowbay {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Local AppWizard-Generated Applications";
constexpr const char* kApp = "Marrowbay";

// A private configuration folder per test, standing in for $XDG_CONFIG_HOME.
class SettingsTest : public testing::TempFolderTest {
  protected:
    SettingsTest() : TempFolderTest("marrowbay-settings-XXXXXX") {}

    fs::path KeyFolder() const { return folder_ / kKey; }
    // The store has to arrive at this same layout by itself: configuration folder, then the key as
    // a folder, then the application name with ".ini".
    fs::path IniPath() const { return KeyFolder() / (std::string(kApp) + ".ini"); }

    void WriteIni(const std::string& text) const {
        fs::create_directories(KeyFolder());
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    std::string ReadIni() const { return testing::ReadFile(IniPath()); }

    // One run of the program: load at start, the files opened or saved meanwhile, write at exit.
    std::vector<std::string> Run(const std::vector<std::string>& added = {},
                                 int* previewPages = nullptr) const {
        // A new profile each time, so nothing is carried over in memory from an earlier run.
        AppProfile profile(folder_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        // Copied before anything is added, so the caller gets the list as loaded and not as saved.
        std::vector<std::string> atStart = profile.RecentFileList()->Entries();
        if (previewPages) {
            *previewPages = profile.NumPreviewPages();
        }
        // Each path goes to the top of the list, so the last one in added ends up first.
        for (const auto& path : added) {
            profile.AddToRecentFileList(path);
        }
        static_cast<void>(profile.SaveStdProfileSettings()); // the callers check the file itself
        return atStart;
    }

    // A profile loaded at start from a settings file of this text, alone in its folder.
    AppProfile LoadedFrom(const std::string& text) const {
        fs::remove_all(KeyFolder());
        WriteIni(text);
        AppProfile profile(folder_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        return profile;
    }

    // The names in the settings key's folder.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(KeyFolder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    void ExpectFullDiskKeepsTheOldFile(
        const std::function<std::string(AppProfile&)>& saveWhenFull) const;

    // What the next run finds in the list.
    std::vector<std::string> ListAtNextStart() const { return Run(); }

    std::string P(const std::string& name) const { return (folder_ / name).string(); }
};

// What the write at exit did: "written", "nothing" to write, or "failed: " and the reason.
std::string SaveOutcome(AppProfile& profile) {
    // The error is handled first because the flag inside the result exists only when the save did
    // not fail.
    const auto saved = profile.SaveStdProfileSettings();
    if (!saved) {
        return "failed: " + saved.GetError().what;
    }
    return *saved ? "written" : "nothing";
}

TEST_F(SettingsTest, FiveOpensKeepTheNewestFour) {
    // Five paths meet four slots, so the oldest, "a", falls off and the newest becomes File1.
    Run({P("a"), P("b"), P("c"), P("d"), P("e")});
    // This is a complete run and saves again at its end, so the file text read below has been
    // through a second load and save.
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("e"), P("d"), P("c"), P("b")}));
    const std::string text = ReadIni();
    EXPECT_NE(text.find("File1=" + P("e") + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File4=" + P("b") + "\n"), std::string::npos) << text;
}

TEST_F(SettingsTest, ReopenedFileMovesToTheTopWhateverItsCase) {
    // Leaves c, b, a. Opening "A" then counts as opening "a" again: the old entry goes, the new
    // spelling takes the top, and the list is A, c, b with one slot free.
    Run({P("a"), P("b"), P("c")});
    Run({P("A")});
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("A"), P("c"), P("b"), ""}));
    Run({P("c")});
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("c"), P("A"), P("b"), ""}));
}

TEST_F(SettingsTest, RelativePathsAreStoredFull) {
    // The working folder belongs to the whole process, so it is put back before anything else
    // depends on it.
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    // Neither "rel" nor "sub" exists here, so the paths must be made full from their text and the
    // working folder, without asking the disk about each part.
    Run({"./rel/../x.mrw", "sub/./y.mrw"});
    fs::current_path(before);
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("sub/y.mrw"), P("x.mrw"), "", ""}));
}

TEST_F(SettingsTest, ListIsRewrittenInOrderAndForeignValuesGo) {
    // File2 stands before File1 on purpose, to show that slots follow the number in the name and
    // not the order of lines. The list's section is rebuilt from the four slots, which drops Stray
    // and File9, while other sections and comments pass through.
    WriteIni("# kept comment\n"
             "[Recent File List]\n"
             "File2=/second\n"
             "Stray=/stray\n"
             "File1=/first\n"
             "File9=/ninth\n"
             "[Other]\n"
             "Keep=me\n");
    EXPECT_EQ(Run(), (std::vector<std::string>{"/first", "/second", "", ""}));
    const std::string text = ReadIni();
    EXPECT_LT(text.find("File1=/first"), text.find("File2=/second")) << text;
    EXPECT_EQ(text.find("Stray"), std::string::npos) << text;
    EXPECT_EQ(text.find("File9"), std::string::npos) << text;
    EXPECT_NE(text.find("[Other]\nKeep=me"), std::string::npos) << text;
    EXPECT_NE(text.find("# kept comment"), std::string::npos) << text;
}

TEST_F(SettingsTest, GapInTheListKeepsItsSlot) {
    // A missing File1 means an empty first slot. Empty slots are not written, and File2 does not
    // move up to close the gap.
    WriteIni("[Recent File List]\nFile2=/second\n");
    EXPECT_EQ(Run(), (std::vector<std::string>{"", "/second", "", ""}));
    EXPECT_EQ(ReadIni().find("File1"), std::string::npos);
    EXPECT_NE(ReadIni().find("File2=/second"), std::string::npos);
}

TEST_F(SettingsTest, EmptyListLeavesTheSectionDeleted) {
    // An empty File1 leaves nothing to list, so the section goes as a whole, along with the
    // foreign value in it. The other section must not be touched.
    WriteIni("[Recent File List]\nFile1=\nOther=x\n[Settings]\nPreviewPages=3\n");
    Run();
    const std::string text = ReadIni();
    EXPECT_EQ(text.find("Recent File List"), std::string::npos) << text;
    EXPECT_NE(text.find("PreviewPages=3"), std::string::npos) << text;
}

TEST_F(SettingsTest, NamesCompareWithoutLetterCase) {
    WriteIni("[recent file list]\nfile1=/lower\n[SETTINGS]\npreviewpages=5\n");
    int preview = 0;
    EXPECT_EQ(Run({}, &preview), (std::vector<std::string>{"/lower", "", "", ""}));
    EXPECT_EQ(preview, 5);
    // The second run reads what the first one left, so names must still match after the file has
    // been through a save.
    int again = 0;
    EXPECT_EQ(Run({}, &again), (std::vector<std::string>{"/lower", "", "", ""}));
    EXPECT_EQ(again, 5);
}

TEST_F(SettingsTest, PreviewPages) {
    struct Case {
        const char* name;
        const char* stored; // nullptr: no value
        int read;
        const char* afterExit; // the line at exit, nullptr: none
    } cases[] = {
        {"missing", nullptr, 0, nullptr},
        {"zero", "0", 0, "PreviewPages=0"}, // not written, so what stood there stays
        {"seven", "7", 7, "PreviewPages=7"},
        {"negative", "-2", -2, "PreviewPages=-2"},
        {"text", "abc", 0, "PreviewPages=abc"},
        {"trailing junk", "4x", 0, "PreviewPages=4x"},
        {"out of range", "99999999999", 0, "PreviewPages=99999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the file for each case; the case without a value starts from an empty file.
        WriteIni(c.stored ? std::string("[Settings]\nPreviewPages=") + c.stored + "\n" : "");
        // No case expects -1, so a leftover -1 would show that Run never set the number.
        int read = -1;
        Run({}, &read);
        // The number must be valid as a whole: "4x" gives 0 and not 4, and 99999999999, too large
        // for an int, gives 0 as well. As zero is not written at exit, the unusable text then
        // stays in the file.
        EXPECT_EQ(read, c.read);
        const std::string text = ReadIni();
        if (c.afterExit) {
            EXPECT_NE(text.find(c.afterExit), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("PreviewPages"), std::string::npos) << text;
        }
    }
}

TEST_F(SettingsTest, NonZeroPreviewPagesIsWrittenEvenWhenTheFileLostIt) {
    WriteIni("[Settings]\nPreviewPages=6\n");
    AppProfile profile(folder_, kKey, kApp);
    profile.LoadStdProfileSettings(4);
    fs::remove(IniPath()); // gone while the program ran
    // The 6 held since loading is reason enough to write, even though the recent list is empty and
    // the file is gone.
    EXPECT_EQ(SaveOutcome(profile), "written");
    EXPECT_NE(ReadIni().find("PreviewPages=6"), std::string::npos);
}

TEST_F(SettingsTest, PathsRoundTripWhateverTheirBytes) {
    const std::vector<std::string> paths = {
        "/tmp/ leading space",
        "/tmp/back\\slash",
        "/tmp/not-utf8-\xff\xfe",
        "/tmp/line\nbreak",
    };
    // Added from last to first, because the newest goes on top; the list then comes back in the
    // order of paths.
    Run({paths[3], paths[2], paths[1], paths[0]});
    EXPECT_EQ(ListAtNextStart(), paths);
}

// Lines it cannot use are skipped, and kept: nothing in the file is lost at exit.
TEST_F(SettingsTest, TolerantReadingKeepsTheListAndTheLinesItCannotUse) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> list;
        int previewPages;
        std::vector<std::string> keptLines; // still in the file after the run
    } cases[] = {
        {"line that is not a value",
         "[Recent File List]\nFile1=/home/u/keep1.mbay\nthis line is not a key\n",
         {"/home/u/keep1.mbay", "", "", ""},
         0,
         {"this line is not a key"}},
        {"broken section line among good ones",
         "[Settings]\nPreviewPages=2\n[Broken\n[Recent File List]\nFile1=/a\n= no name\n",
         {"/a", "", "", ""},
         2,
         {"[Broken", "= no name"}},
        {"unknown escape stands for itself",
         "[Recent File List]\nFile1=/x\\q\nFile2=C:\\dos\\path\\\n",
         {"/x\\q", "C:\\dos\\path\\", "", ""},
         0,
         {}},
        {"carriage returns before line ends",
         "[Recent File List]\r\nFile1=/a \r\n[Settings]\r\nPreviewPages=5\r",
         {"/a ", "", "", ""},
         5,
         {}},
        {"sections differing in case are one",
         "[Recent File List]\nFile1=/a\n[recent FILE list]\nfile4=/d\n[SETTINGS]\nPreviewPages=3\n",
         {"/a", "", "", "/d"},
         3,
         {}},
        {"values before any section",
         "File1=/nowhere\n[Recent File List]\nFile2=/b\n",
         {"", "/b", "", ""},
         0,
         {"File1=/nowhere"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppProfile profile = LoadedFrom(c.text);
        EXPECT_EQ(profile.RecentFileList()->Entries(), c.list);
        EXPECT_EQ(profile.NumPreviewPages(), c.previewPages);
        profile.AddToRecentFileList("/new");
        const std::vector<std::string> atExit = profile.RecentFileList()->Entries();
        ASSERT_TRUE(profile.SaveStdProfileSettings());
        EXPECT_TRUE(profile.Store().KeptAsidePath().empty());
        const std::string text = ReadIni();
        for (const std::string& line : c.keptLines) {
            EXPECT_NE(text.find(line + "\n"), std::string::npos) << text;
        }
        // What the program held at exit is exactly what the next start reads.
        int preview = -1;
        EXPECT_EQ(Run({}, &preview), atExit) << text;
        EXPECT_EQ(preview, c.previewPages);
    }
}

// A file that is not ours, or too big to read, is moved aside before a new one is written.
TEST_F(SettingsTest, FilesItCannotReadAreKeptAside) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"garbage", "this is not a settings file\n"},
        {"binary", std::string("\0\x01\x02[Recent File List]\nFile1=/x\n", 31)},
        {"no section", "[Recent File List\nFile1=/x\n"},
        {"over the size limit",
         "[Recent File List]\nFile1=/x\n# " + std::string(2 << 20, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppProfile profile = LoadedFrom(c.text);
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        EXPECT_EQ(profile.NumPreviewPages(), 0);
        EXPECT_EQ(ReadIni(), c.text); // reading never rewrites
        profile.AddToRecentFileList("/new");
        ASSERT_TRUE(profile.SaveStdProfileSettings());
        const fs::path aside = KeyFolder() / "Marrowbay.ini.bad";
        EXPECT_EQ(profile.Store().KeptAsidePath(), aside);
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{"/new", "", "", ""}));
        // A second file put aside does not replace the first.
        WriteIni(c.text);
        Run({"/newer"});
        EXPECT_TRUE(fs::exists(KeyFolder() / "Marrowbay.ini.bad-2"));
        EXPECT_EQ(fs::file_size(aside), c.text.size());
    }
}

// Near the reader's limit the writer keeps to it: what it writes is always read again.
TEST_F(SettingsTest, FileNearTheSizeLimitStaysReadable) {
    // Ends in an open comment, so the padding that follows is one long comment line and the values
    // before it stay readable.
    const std::string head = "[Recent File List]\nFile1=/a\n[Other]\nKeep=me\n# ";
    // One size leaves 200 bytes free and the other none, and neither has room for the paths added
    // below.
    for (const std::size_t size : {kMaxSettingsTextSize - 200, kMaxSettingsTextSize}) {
        SCOPED_TRACE(size);
        fs::remove_all(KeyFolder());
        // The padding is the size less the head and one byte for the line end, so the text comes
        // out at exactly the wanted size.
        const std::string text = head + std::string(size - head.size() - 1, 'x') + "\n";
        ASSERT_EQ(text.size(), size);
        WriteIni(text);
        AppProfile profile(folder_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        ASSERT_EQ(profile.RecentFileList()->Entries().at(0), "/a"); // at the limit, still read
        // Each path is a slash and 3000 letters, so the three add over 9000 bytes.
        for (const char c : {'b', 'c', 'd'}) {
            profile.AddToRecentFileList("/" + std::string(3000, c));
        }
        const std::vector<std::string> atExit = profile.RecentFileList()->Entries();
        ASSERT_TRUE(profile.SaveStdProfileSettings());
        EXPECT_LE(fs::file_size(IniPath()), kMaxSettingsTextSize);
        // The list takes precedence over the old text when both do not fit, so all of it must come
        // back.
        EXPECT_EQ(ListAtNextStart(), atExit);
        // The whole original is put aside, because the new file had to leave part of it out.
        EXPECT_EQ(fs::file_size(KeyFolder() / "Marrowbay.ini.bad"), size); // the rest is kept
    }
}

// The largest file the reader takes, made of nothing but section headers, each name new or an
// earlier one in another letter case: every section read once, in the order of its first header.
TEST_F(SettingsTest, MegabyteOfSectionHeadersReadsWhole) {
    const std::string list = "[recent file list]\nFile1=/last\n";
    std::string text;
    std::vector<std::string> names;
    while (true) {
        const std::string name = "Section " + std::to_string(names.size());
        std::string header = "[" + name + "]\n";
        if (names.size() % 3 == 2) {
            header += "[SECTION " + std::to_string(names.size() / 2) + "]\n";
        }
        if (text.size() + header.size() + list.size() > kMaxSettingsTextSize) {
            break;
        }
        text += header;
        names.push_back(name);
    }
    ASSERT_GT(text.size() + list.size(), kMaxSettingsTextSize - 32);
    const SettingsParse parse = ParseSettingsText(text);
    EXPECT_FALSE(parse.foreign);
    EXPECT_EQ(parse.skippedLines, 0u);
    ASSERT_EQ(parse.model.Sections().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(parse.model.Sections()[i].name, names[i]);
        ASSERT_TRUE(parse.model.Sections()[i].lines.empty()) << names[i];
    }
    // The same through the file, with the list at its end.
    WriteIni(text + list);
    EXPECT_EQ(Run(), (std::vector<std::string>{"/last", "", "", ""}));
}

// Writes fail past a size as they fail on a full disk, for as long as it lives; no signal.
class WriteLimit {
  public:
    explicit WriteLimit(rlim_t room) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = room;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

  private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

// A file that fills its file system to the last byte, for as long as it lives.
class Filler {
  public:
    explicit Filler(fs::path path) : path_(std::move(path)) {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string chunk(65536, 'f');
        while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
        }
        close(fd);
    }
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;
    ~Filler() { unlink(path_.c_str()); }

  private:
    fs::path path_;
};

// A write that fails for want of room (saveWhenFull saves so, then makes room again) leaves the
// old file where it was, byte for byte, even one that would have been moved aside (not ours, or
// grown past the limit), and leaves nothing else behind.
void SettingsTest::ExpectFullDiskKeepsTheOldFile(
    const std::function<std::string(AppProfile&)>& saveWhenFull) const {
    const std::string big = "[Recent File List]\nFile1=/a\n[Other]\nKeep=me\n# " +
                            std::string(kMaxSettingsTextSize - 200, 'x') + "\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"ours", "[Recent File List]\nFile1=/a\n[Settings]\nPreviewPages=2\n"},
        {"growing past the limit", big},
        {"not ours", "this is not a settings file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppProfile profile = LoadedFrom(c.text);
        for (const char letter : {'b', 'c', 'd'}) {
            profile.AddToRecentFileList("/" + std::string(3000, letter));
        }
        const std::string outcome = saveWhenFull(profile);
        EXPECT_TRUE(outcome.starts_with("failed: the new file cannot be written: ")) << outcome;
        EXPECT_TRUE(ReadIni() == c.text); // not shown: a megabyte
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"Marrowbay.ini"});
        EXPECT_TRUE(profile.Store().KeptAsidePath().empty());
        // With room again, the next write goes as it always does.
        EXPECT_EQ(SaveOutcome(profile), "written");
        EXPECT_EQ(fs::exists(KeyFolder() / "Marrowbay.ini.bad"), c.text != cases[0].text);
    }
}

TEST_F(SettingsTest, FullDiskKeepsTheOldFileInPlace) {
    ExpectFullDiskKeepsTheOldFile([](AppProfile& profile) {
        const WriteLimit full(16);
        return SaveOutcome(profile);
    });
}

// The same on a real file system that is full: a small tmpfs on the test's folder, in a mount
// namespace of the test's own, where the machine lets the test make one (root in most places).
TEST_F(SettingsTest, FullFileSystemKeepsTheOldFileInPlace) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0) {
        GTEST_SKIP() << "no tmpfs of the test's own: " << std::strerror(errno);
    }
    ExpectFullDiskKeepsTheOldFile([&](AppProfile& profile) {
        const Filler full(folder_ / "filler");
        return SaveOutcome(profile);
    });
    umount2(folder_.c_str(), MNT_DETACH);
}

// A write killed between making its temporary file and renaming it leaves the file behind; the
// next write removes it. Only regular files named exactly as a write names them go, and none
// that a write in progress holds.
TEST_F(SettingsTest, StaleTemporaryFilesGoAtTheNextWrite) {
    WriteIni("[Recent File List]\nFile1=/a\n");
    const fs::path elsewhere = folder_ / "elsewhere";
    std::ofstream(elsewhere) << "not to be touched";
    const struct {
        const char* name;
        bool stale;
    } files[] = {
        {"Marrowbay.ini.Ab3xYz", true},  {"Marrowbay.ini.000000", true},
        {"Marrowbay.ini.Ab3xY", false},  {"Marrowbay.ini.Ab3xYz7", false},
        {"Marrowbay.ini.Ab-xYz", false}, {"Marrowbay.ini.bad", false},
        {"Other.ini.Ab3xYz", false},     {"marrowbay.ini.Ab3xYz", false},
        {"Marrowbay.iniXAb3xYz", false},
    };
    for (const auto& f : files) {
        std::ofstream(KeyFolder() / f.name) << "left behind";
    }
    fs::create_directory(KeyFolder() / "Marrowbay.ini.Folder");
    fs::create_symlink(elsewhere, KeyFolder() / "Marrowbay.ini.Linked");
    // Another copy of the program, writing right now.
    const fs::path busy = KeyFolder() / "Marrowbay.ini.Busy00";
    std::ofstream(busy) << "being written";
    const int held = open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(Run({"/b"}), (std::vector<std::string>{"/a", "", "", ""}));
    close(held);
    for (const auto& f : files) {
        EXPECT_EQ(fs::exists(KeyFolder() / f.name), !f.stale) << f.name;
    }
    EXPECT_TRUE(fs::is_directory(KeyFolder() / "Marrowbay.ini.Folder"));
    EXPECT_TRUE(fs::is_symlink(KeyFolder() / "Marrowbay.ini.Linked"));
    EXPECT_TRUE(fs::exists(busy));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not to be touched");
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{"/b", "/a", "", ""}));
}

// A settings file that is a symbolic link stays one: the file it leads to is what is replaced,
// through a temporary file beside that file.
TEST_F(SettingsTest, LinkedSettingsFileStaysALink) {
    const fs::path elsewhere = folder_ / "dotfiles";
    struct Case {
        const char* name;
        fs::path linkText; // as the link holds it
        fs::path target;   // the file it leads to in the end
        bool targetExists;
    } cases[] = {
        {"relative", "../dotfiles/marrowbay.ini", elsewhere / "marrowbay.ini", true},
        {"absolute", elsewhere / "abs.ini", elsewhere / "abs.ini", true},
        {"dangling", elsewhere / "new.ini", elsewhere / "new.ini", false},
        {"chain", "../dotfiles/chain.ini", elsewhere / "abs.ini", true}, // a link to a link
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link itself and does not follow it, so the target needs its own
        // removal on the next line.
        fs::remove_all(KeyFolder());
        fs::remove_all(elsewhere);
        fs::create_directories(KeyFolder());
        fs::create_directories(elsewhere);
        // The dangling case skips this, so there the save has to create the file that the link
        // names.
        if (c.targetExists) {
            std::ofstream(c.target) << "[Recent File List]\nFile1=/old\n";
        }
        // True for the chain case only: its link text ends in "chain.ini" while the target is
        // "abs.ini", so "chain.ini" is made as a second link between the two.
        if (c.target != elsewhere / c.linkText.filename()) {
            fs::create_symlink(c.target, elsewhere / c.linkText.filename());
        }
        fs::create_symlink(c.linkText, IniPath());
        Run({"/new"});
        EXPECT_TRUE(fs::is_symlink(IniPath()));
        // The link must hold its first text, relative or not, which would differ if it had been
        // made anew from the resolved path.
        EXPECT_EQ(fs::read_symlink(IniPath()), c.linkText);
        std::ifstream in(c.target, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(text.find("File1=/new\n"), std::string::npos) << text;
        EXPECT_EQ(ListAtNextStart()[0], "/new");
        // Counts what lies beside the target. The chain case has "abs.ini" and the link
        // "chain.ini", the others just the target, so one more would be a temporary file left
        // behind.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(elsewhere)) {
            ++files;
        }
        EXPECT_EQ(files, c.target == elsewhere / c.linkText.filename() ? 1u : 2u); // no temporary
    }
}

TEST_F(SettingsTest, UnregisterSaysWhatItDid) {
    using Result = CSettingsStore::RemoveResult;
    // The set-up is kept as a function because it has to run after the folder is cleared inside
    // the loop, not when the table is built.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Result result;
        bool fileLeft;
    } cases[] = {
        {"file", [&] { WriteIni("[Settings]\n"); }, Result::Deleted, false},
        {"nothing", [] {}, Result::Missing, false},
        {"folder in its place", [&] { fs::create_directories(IniPath()); }, Result::NotAFile, true},
        {"link",
         [&] {
             fs::create_directories(KeyFolder());
             std::ofstream(folder_ / "target.ini") << "[Settings]\n";
             fs::create_symlink(folder_ / "target.ini", IniPath());
         },
         Result::Deleted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(KeyFolder());
        c.prepare();
        AppProfile profile(folder_, kKey, kApp);
        const auto removed = profile.Unregister();
        ASSERT_TRUE(removed) << removed.GetError().what;
        EXPECT_EQ(*removed, c.result);
        // symlink_status looks at the link itself; a plain exists would follow it and report on
        // the target.
        EXPECT_EQ(fs::exists(fs::symlink_status(IniPath())), c.fileLeft);
        // The key's folder goes together with the file, but stays when something that is not a
        // file was left inside it.
        EXPECT_EQ(fs::exists(KeyFolder()), c.fileLeft);
        // After Unregister the write at exit has nothing to do, so it cannot bring the file back.
        EXPECT_EQ(SaveOutcome(profile), "nothing");
    }
    EXPECT_TRUE(fs::exists(folder_ / "target.ini")); // a link's target is not the settings file
}

TEST_F(SettingsTest, SpecialFilesInPlaceOfTheFileNeitherBlockNorCrash) {
    fs::create_directories(KeyFolder());
    {
        SCOPED_TRACE("folder");
        fs::create_directory(IniPath());
        AppProfile profile(folder_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        // value_or makes a missing problem show up as a failed comparison instead of reading an
        // empty optional.
        EXPECT_EQ(profile.Store().LoadProblem().value_or(Error{}).what,
                  "something that is not a file is in its place");
        profile.AddToRecentFileList("/x");
        // Unlike an unreadable file, a folder is not moved aside: the save fails and the folder
        // stays.
        EXPECT_EQ(SaveOutcome(profile),
                  "failed: something that is not a file is in its place, and is left as it is");
        EXPECT_TRUE(fs::is_directory(IniPath()));
        // Frees the name, as mkfifo fails when something already has it.
        fs::remove(IniPath());
    }
    {
        SCOPED_TRACE("fifo");
        ASSERT_EQ(mkfifo(IniPath().c_str(), 0600), 0);
        AppProfile profile(folder_, kKey, kApp);
        profile.LoadStdProfileSettings(4); // would hang here if the FIFO were read
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        fs::remove(IniPath());
    }
}

// Settings that cannot be written come back with the reason. Permission bits would not stop root,
// who runs the tests in CI, so the places here refuse everyone: a folder whose parent is a regular
// file, a folder inside /proc, which makes no new entries.
TEST_F(SettingsTest, WriteThatCannotHappenReturnsItsReasonAndIsHarmless) {
    struct Case {
        const char* name;
        fs::path configFolder;
        std::string reason;
    } cases[] = {
        {"a file where the folder belongs", folder_ / "in-the-way",
         "its folder " + (folder_ / "in-the-way" / kKey).string() +
             " cannot be made: Not a directory"},
        {"under /proc", "/proc/self/marrowbay-settings",
         "its folder /proc/self/marrowbay-settings/" + std::string(kKey) +
             " cannot be made: No such file or directory"},
    };
    // Made after the table, which holds only paths, and before the first case needs it as an
    // obstacle.
    std::ofstream(folder_ / "in-the-way") << "in the way";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppProfile profile(c.configFolder, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        profile.AddToRecentFileList("/new");
        // The reason ends with the system's own text, which differs by obstacle: a file in the
        // path gives "Not a directory", a missing parent under /proc "No such file or directory".
        EXPECT_EQ(SaveOutcome(profile), "failed: " + c.reason);
    }
    // The failed save must not remove or replace the file that was in its way.
    EXPECT_TRUE(fs::is_regular_file(folder_ / "in-the-way"));
}

// At exit the same failure goes to the debug output with the path, and one line on standard
// error tells the player what is lost.
TEST_F(SettingsTest, ExitThatCannotSaveSaysSoInTheDebugOutputAndOnStandardError) {
    std::ofstream(folder_ / "in-the-way") << "in the way";
    const fs::path file = folder_ / "in-the-way" / kKey / "Marrowbay.ini";
    const std::string reason = "its folder " + (folder_ / "in-the-way" / kKey).string() +
                               " cannot be made: Not a directory";
    // Set up before the application exists, so that lines from its whole life are collected.
    const testing::DebugLines debug;
    ::testing::internal::CaptureStderr();
    {
        CWinApp app(ProgramResources());
        // The key and the folder are set before loading, so that the load looks in this test's
        // folder and not in the user's own.
        app.SetRegistryKey(kKey);
        app.SetProfileFolder(folder_ / "in-the-way");
        app.LoadStdProfileSettings(4);
        app.AddToRecentFileList("/new");
        // A failed save does not change the exit code.
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // Ends the capture once the application is gone, so output from its destruction would be
    // included and fail the exact comparison below.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(debug.lines(), std::vector<std::string>{"Failed to save settings to " +
                                                      file.string() + ": " + reason});
    EXPECT_EQ(stderrText, "Marrowbay could not save its settings to " + file.string() + ": " +
                              reason + "; the recent-file list of this run is lost\n");
}

// A settings file that cannot be read is named in the debug output at start; nothing is lost, as
// it is kept aside at exit.
TEST_F(SettingsTest, FileThatIsNotOursIsNamedInTheDebugOutputAtStart) {
    WriteIni("this is not a settings file\n");
    const testing::DebugLines debug;
    {
        CWinApp app(ProgramResources());
        app.SetRegistryKey(kKey);
        app.SetProfileFolder(folder_);
        // ExitInstance is not called, so the one line expected below comes from loading.
        app.LoadStdProfileSettings(4);
    }
    EXPECT_EQ(debug.lines(),
              std::vector<std::string>{"Settings not read from " + IniPath().string() +
                                       ": it is not a settings file"});
}

TEST_F(SettingsTest, WriteCreatesTheFoldersAndLeavesNoTemporaryFile) {
    Run({"/x"});
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Marrowbay.ini"});
}

TEST_F(SettingsTest, UnregisterRemovesFileAndEmptyFolderAndWritesNothingAtExit) {
    Run({"/x"});
    ASSERT_TRUE(fs::exists(IniPath()));
    AppProfile profile(folder_, kKey, kApp);
    // Loads the list first, so the profile holds an entry that it would otherwise write at exit.
    profile.LoadStdProfileSettings(4);
    ASSERT_TRUE(profile.Unregister());
    EXPECT_FALSE(fs::exists(IniPath()));
    EXPECT_FALSE(fs::exists(KeyFolder()));
    EXPECT_EQ(SaveOutcome(profile), "nothing");
    // Checked again after the save, which could have made the folder anew. The configuration
    // folder above it is shared with other programs and must remain.
    EXPECT_FALSE(fs::exists(KeyFolder()));
    EXPECT_TRUE(fs::exists(folder_));
}

TEST_F(SettingsTest, UnregisterKeepsAFolderThatHoldsOtherFiles) {
    Run({"/x"});
    std::ofstream(KeyFolder() / "Other.ini") << "[Settings]\n";
    AppProfile profile(folder_, kKey, kApp);
    // Works without a load before it, since removing the file does not depend on its contents. The
    // folder is removed only when empty, and Other.ini keeps it.
    ASSERT_TRUE(profile.Unregister());
    EXPECT_FALSE(fs::exists(IniPath()));
    EXPECT_TRUE(fs::exists(KeyFolder() / "Other.ini"));
}

TEST_F(SettingsTest, UnregisterWithoutAnyFileIsHarmless) {
    AppProfile profile(folder_, kKey, kApp);
    // Having nothing to remove counts as success, not as an error.
    ASSERT_TRUE(profile.Unregister());
    EXPECT_FALSE(fs::exists(KeyFolder()));
}

TEST(SettingsFolder, DefaultFollowsXdgConfigHome) {
    // GLib reads the variable once, on first use; nothing in this process asked before.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", "/tmp/marrowbay-xdg-config-home", 1), 0);
    // Only the path is formed: nothing is loaded or saved, so the folder need not exist.
    CSettingsStore store(CSettingsStore::DefaultConfigFolder(), kKey, kApp);
    EXPECT_EQ(store.FilePath(),
              fs::path("/tmp/marrowbay-xdg-config-home") / kKey / "Marrowbay.ini");
}

TEST(SettingsEscapes, Unescape) {
    // In the file this reads \sa\nb\tc\rd\\e, where \s stands for a space.
    EXPECT_EQ(UnescapeSettingsValue("\\sa\\nb\\tc\\rd\\\\e"), " a\nb\tc\rd\\e");
    EXPECT_EQ(UnescapeSettingsValue("plain"), "plain");
    EXPECT_EQ(UnescapeSettingsValue("bad\\q"), "bad\\q");
    EXPECT_EQ(UnescapeSettingsValue("trailing\\"), "trailing\\");
    // The first two backslashes are taken as a pair, giving one backslash, and the "s" is then
    // plain text. Replacing escapes one kind at a time could turn this into a backslash and a
    // space.
    EXPECT_EQ(UnescapeSettingsValue("\\\\s"), "\\s");
}

// What is written reads back the same, whatever text it was read from; and reading what was
// written, then writing it again, gives the same text.
TEST(SettingsText, WriteThenReadIsIdentity) {
    const std::string texts[] = {
        "",
        "\n\n",
        "# only a comment\n",
        "[A]\nx=1\n[a]\nX=2\ny=3\n[B]\n",
        "  [ Spaced ]  \n  key  =  value with trailing blanks  \r\r\n",
        "lead=before any section\njunk\n[S]\nk=v\n[unclosed\n=no name\n;semi\n",
        "[S]\nk=\\s\\s two \\t\\n\\r\\\\ \\q \\\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=v",
        "[S]\nk=a\rb\r\n\r\n  \t\n[]\n=\n[x]y]\nk\r=v\n",
        std::string("[S]\nk=a\0b\n\0\n", 13),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const SettingsModel model = ParseSettingsText(text).model;
        const std::string written = SettingsToText(model);
        // Compares models and not texts, because the written form may differ from the source in
        // blanks and line ends.
        EXPECT_EQ(ParseSettingsText(written).model, model) << written;
        // From the first writing on the text must be stable, so that repeated runs do not keep
        // changing the file.
        EXPECT_EQ(SettingsToText(ParseSettingsText(written).model), written);
    }
}

// Values set through the model read back the same, whatever their bytes; names that could not
// are refused.
TEST(SettingsText, SetValuesReadBackTheSame) {
    // "\\s" is a backslash and an "s" in memory; it must be escaped when written, or it would read
    // back as a space.
    const std::string values[] = {"",    " ",      "  lead",   "trail  ", "\t", "a\nb\r",
                                  "\\s", "back\\", "\xff\xfe", "=[x]#",   "\r"};
    SettingsModel model;
    int n = 0;
    for (const std::string& value : values) {
        ASSERT_TRUE(model.SetValue("S", "k" + std::to_string(n++), value));
    }
    // An empty section name is accepted, while an empty value name is refused below.
    ASSERT_TRUE(model.SetValue("", "k", "in a section without a name"));
    const SettingsModel read = ParseSettingsText(SettingsToText(model)).model;
    EXPECT_EQ(read, model);
    // Starts again at 0 to form the same names as above, this time as "K0" in section "s", so the
    // lookup must also ignore letter case.
    n = 0;
    for (const std::string& value : values) {
        EXPECT_EQ(read.GetValue("s", "K" + std::to_string(n++)), value);
    }
    // These would read back as something else: blanks at the ends are trimmed, "a=b" splits at the
    // equals sign, "#k" becomes a comment and a line break ends the line.
    for (const char* key : {"", " k", "k ", "a=b", "#k", ";k", "[k", "a\nb"}) {
        EXPECT_FALSE(model.SetValue("S", key, "v")) << key;
    }
    for (const char* section : {" S", "S\t", "a\nb"}) {
        EXPECT_FALSE(model.SetValue(section, "k", "v")) << section;
    }
    // The length 3 keeps the NUL in the string. It is the one byte a value may not hold, while
    // line breaks and invalid UTF-8 are accepted above.
    const auto withNul = model.SetValue("S", "k", std::string("a\0b", 3));
    ASSERT_FALSE(withNul);
    EXPECT_EQ(withNul.GetError().what, "the value of \"k\" holds a NUL byte");
    const auto withBreak = model.SetValue("S", "a\nb", "v");
    ASSERT_FALSE(withBreak);
    EXPECT_EQ(withBreak.GetError().what, "\"a\nb\" cannot be written as a value name");
    // After all the refusals the model must still survive a round trip, so none of them may leave
    // a bad name or value behind.
    EXPECT_EQ(ParseSettingsText(SettingsToText(model)).model, model);
}

// A leading form feed is white space to GKeyFile's reader, which has no escape for it.
TEST_F(SettingsTest, ValuesReadBackAsWrittenWhateverTheirWhiteSpace) {
    // The last value is a backslash and an "f", not a form feed, and must not turn into one on
    // reading.
    const std::vector<std::string> values = {" lead", "\tlead",     "\flead",   "\f",
                                             "\n\r",  "trail \t\f", "mid\fdle", "\\f"};
    CSettingsStore store(folder_, kKey, kApp);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(store.WriteProfileString("Values", "V" + std::to_string(i), values[i]));
    }
    ASSERT_TRUE(store.Save());
    // A second store, so the values come from the file and not from the memory of the first.
    CSettingsStore reread(folder_, kKey, kApp);
    reread.Load();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reread.GetProfileString("Values", "V" + std::to_string(i)), values[i]) << i;
    }
}

} // namespace
} // namespace marrowbay
