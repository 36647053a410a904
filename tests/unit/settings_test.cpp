#include "framework/app_profile.h"
#include "framework/gobject_ptr.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marrowbay {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Local AppWizard-Generated Applications";
constexpr const char* kApp = "Marrowbay";

// A private configuration folder per test, standing in for $XDG_CONFIG_HOME.
class SettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        GErrorOut error;
        GCharPtr made(g_dir_make_tmp("marrowbay-settings-XXXXXX", error));
        ASSERT_TRUE(made) << error.message();
        config_ = made.get();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(config_, ignored);
    }

    fs::path KeyFolder() const { return config_ / kKey; }
    fs::path IniPath() const { return KeyFolder() / (std::string(kApp) + ".ini"); }

    void WriteIni(const std::string& text) const {
        fs::create_directories(KeyFolder());
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    std::string ReadIni() const {
        std::ifstream in(IniPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // One run of the program: load at start, the files opened or saved meanwhile, write at exit.
    std::vector<std::string> Run(const std::vector<std::string>& added = {},
                                 int* previewPages = nullptr) const {
        CAppProfile profile(config_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        std::vector<std::string> atStart = profile.RecentFileList()->Entries();
        if (previewPages) {
            *previewPages = profile.NumPreviewPages();
        }
        for (const auto& path : added) {
            profile.AddToRecentFileList(path);
        }
        profile.SaveStdProfileSettings();
        return atStart;
    }

    // What the next run finds in the list.
    std::vector<std::string> ListAtNextStart() const { return Run(); }

    std::string P(const std::string& name) const { return (config_ / name).string(); }

    fs::path config_;
};

TEST_F(SettingsTest, FiveOpensKeepTheNewestFour) {
    Run({P("a"), P("b"), P("c"), P("d"), P("e")});
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("e"), P("d"), P("c"), P("b")}));
    const std::string text = ReadIni();
    EXPECT_NE(text.find("File1=" + P("e") + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File4=" + P("b") + "\n"), std::string::npos) << text;
}

TEST_F(SettingsTest, ReopenedFileMovesToTheTopWhateverItsCase) {
    Run({P("a"), P("b"), P("c")});
    Run({P("A")});
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("A"), P("c"), P("b"), ""}));
    Run({P("c")});
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("c"), P("A"), P("b"), ""}));
}

TEST_F(SettingsTest, RelativePathsAreStoredFull) {
    const fs::path before = fs::current_path();
    fs::current_path(config_);
    Run({"./rel/../x.mrw", "sub/./y.mrw"});
    fs::current_path(before);
    EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{P("sub/y.mrw"), P("x.mrw"), "", ""}));
}

TEST_F(SettingsTest, ListIsRewrittenInOrderAndForeignValuesGo) {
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
    WriteIni("[Recent File List]\nFile2=/second\n");
    EXPECT_EQ(Run(), (std::vector<std::string>{"", "/second", "", ""}));
    EXPECT_EQ(ReadIni().find("File1"), std::string::npos);
    EXPECT_NE(ReadIni().find("File2=/second"), std::string::npos);
}

TEST_F(SettingsTest, EmptyListLeavesTheSectionDeleted) {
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
        WriteIni(c.stored ? std::string("[Settings]\nPreviewPages=") + c.stored + "\n" : "");
        int read = -1;
        Run({}, &read);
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
    CAppProfile profile(config_, kKey, kApp);
    profile.LoadStdProfileSettings(4);
    fs::remove(IniPath()); // gone while the program ran
    profile.SaveStdProfileSettings();
    EXPECT_NE(ReadIni().find("PreviewPages=6"), std::string::npos);
}

TEST_F(SettingsTest, PathsRoundTripWhateverTheirBytes) {
    const std::vector<std::string> paths = {
        "/tmp/ leading space",
        "/tmp/back\\slash",
        "/tmp/not-utf8-\xff\xfe",
        "/tmp/line\nbreak",
    };
    Run({paths[3], paths[2], paths[1], paths[0]});
    EXPECT_EQ(ListAtNextStart(), paths);
}

TEST_F(SettingsTest, UnreadableFilesGiveDefaultsAndStayUntilExit) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"garbage", "this is not a settings file\n"},
        {"binary", std::string("\0\x01\x02[Recent File List\n", 21)},
        {"broken group", "[Recent File List\nFile1=/x\n"},
        {"bad escape", "[Recent File List]\nFile1=/x\\q\n[Settings]\nPreviewPages=\n"},
        {"huge", "[Recent File List]\nFile1=/x\n# " + std::string(2 << 20, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.text);
        CAppProfile profile(config_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        EXPECT_EQ(profile.NumPreviewPages(), 0);
        EXPECT_EQ(ReadIni(), c.text); // reading never rewrites
        profile.AddToRecentFileList("/new");
        EXPECT_TRUE(profile.SaveStdProfileSettings());
        EXPECT_EQ(ListAtNextStart(), (std::vector<std::string>{"/new", "", "", ""}));
    }
}

TEST_F(SettingsTest, SpecialFilesInPlaceOfTheFileNeitherBlockNorCrash) {
    fs::create_directories(KeyFolder());
    {
        SCOPED_TRACE("folder");
        fs::create_directory(IniPath());
        CAppProfile profile(config_, kKey, kApp);
        profile.LoadStdProfileSettings(4);
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        profile.AddToRecentFileList("/x");
        EXPECT_FALSE(profile.SaveStdProfileSettings()); // ignored by the program
        EXPECT_TRUE(fs::is_directory(IniPath()));
        fs::remove(IniPath());
    }
    {
        SCOPED_TRACE("fifo");
        ASSERT_EQ(mkfifo(IniPath().c_str(), 0600), 0);
        CAppProfile profile(config_, kKey, kApp);
        profile.LoadStdProfileSettings(4); // would hang here if the FIFO were read
        EXPECT_EQ(profile.RecentFileList()->Entries(), std::vector<std::string>(4));
        fs::remove(IniPath());
    }
}

TEST_F(SettingsTest, WriteThatCannotHappenIsReportedAndHarmless) {
    // A file where the settings folder belongs: no folder, no settings file, no crash. (Permission
    // bits would not stop root, who runs the tests in CI.)
    std::ofstream(KeyFolder()) << "in the way";
    CAppProfile profile(config_, kKey, kApp);
    profile.LoadStdProfileSettings(4);
    profile.AddToRecentFileList("/new");
    EXPECT_FALSE(profile.SaveStdProfileSettings());
    EXPECT_TRUE(fs::is_regular_file(KeyFolder()));
}

TEST_F(SettingsTest, WriteCreatesTheFoldersAndLeavesNoTemporaryFile) {
    Run({"/x"});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(KeyFolder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Marrowbay.ini"});
}

TEST_F(SettingsTest, UnregisterRemovesFileAndEmptyFolderAndWritesNothingAtExit) {
    Run({"/x"});
    ASSERT_TRUE(fs::exists(IniPath()));
    CAppProfile profile(config_, kKey, kApp);
    profile.LoadStdProfileSettings(4);
    profile.Unregister();
    EXPECT_FALSE(fs::exists(IniPath()));
    EXPECT_FALSE(fs::exists(KeyFolder()));
    EXPECT_FALSE(profile.SaveStdProfileSettings());
    EXPECT_FALSE(fs::exists(KeyFolder()));
    EXPECT_TRUE(fs::exists(config_));
}

TEST_F(SettingsTest, UnregisterKeepsAFolderThatHoldsOtherFiles) {
    Run({"/x"});
    std::ofstream(KeyFolder() / "Other.ini") << "[Settings]\n";
    CAppProfile profile(config_, kKey, kApp);
    profile.Unregister();
    EXPECT_FALSE(fs::exists(IniPath()));
    EXPECT_TRUE(fs::exists(KeyFolder() / "Other.ini"));
}

TEST_F(SettingsTest, UnregisterWithoutAnyFileIsHarmless) {
    CAppProfile profile(config_, kKey, kApp);
    profile.Unregister();
    EXPECT_FALSE(fs::exists(KeyFolder()));
}

TEST(SettingsFolder, DefaultFollowsXdgConfigHome) {
    // GLib reads the variable once, on first use; nothing in this process asked before.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", "/tmp/marrowbay-xdg-config-home", 1), 0);
    CSettingsStore store(CSettingsStore::DefaultConfigFolder(), kKey, kApp);
    EXPECT_EQ(store.FilePath(),
              fs::path("/tmp/marrowbay-xdg-config-home") / kKey / "Marrowbay.ini");
}

TEST(SettingsEscapes, Unescape) {
    EXPECT_EQ(UnescapeSettingsValue("\\sa\\nb\\tc\\rd\\\\e"), " a\nb\tc\rd\\e");
    EXPECT_EQ(UnescapeSettingsValue("plain"), "plain");
    EXPECT_EQ(UnescapeSettingsValue("bad\\q"), std::nullopt);
    EXPECT_EQ(UnescapeSettingsValue("trailing\\"), std::nullopt);
}

} // namespace
} // namespace marrowbay
