// SPDX-License-Identifier: MIT

#include "framework/document.h"
#include "framework/file_access.h"
#include "framework/file_error.h"
#include "framework/gobject_ptr.h"
#include "resources/strings.h"
#include "tests/support/temp_folder_test.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {
namespace {

namespace fs = std::filesystem;

// The errno value a file check failed with; 0 when it passed.
template <typename T> int ErrnoOf(const Result<T>& result) {
    // Success maps to 0, which is no error's errno value, so one integer column in the tables can
    // stand for both outcomes.
    return result ? 0 : result.GetError().code;
}

TEST(FileErrorText, EveryCauseWithTheFullPath) {
    const std::string p = "/home/player/My Game.mrw";
    // Every message contains the path except the one for none, and the text for badSeek ends
    // without a full stop, which the comparison holds to exactly.
    const struct {
        FileErrorCause cause;
        std::string text;
    } cases[] = {
        {FileErrorCause::none, "No error occurred."},
        {FileErrorCause::genericException, "An unknown error occurred while accessing " + p + "."},
        {FileErrorCause::fileNotFound, p + " was not found."},
        {FileErrorCause::badPath, p + " contains an invalid path."},
        {FileErrorCause::tooManyOpenFiles,
         p + " could not be opened because there are too many open files."},
        {FileErrorCause::accessDenied, "Access to " + p + " was denied."},
        {FileErrorCause::invalidFile, "An invalid file handle was associated with " + p + "."},
        {FileErrorCause::removeCurrentDir,
         p + " could not be removed because it is the current directory."},
        {FileErrorCause::directoryFull, p + " could not be created because the directory is full."},
        {FileErrorCause::badSeek, "Seek failed on " + p},
        {FileErrorCause::hardIO, "A hardware I/O error was reported while accessing " + p + "."},
        {FileErrorCause::sharingViolation,
         "A sharing violation occurred while accessing " + p + "."},
        {FileErrorCause::lockViolation, "A locking violation occurred while accessing " + p + "."},
        {FileErrorCause::diskFull, "Disk full while accessing " + p + "."},
        {FileErrorCause::endOfFile, "An attempt was made to access " + p + " past its end."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileErrorText(c.cause, p), c.text);
    }
}

// Opening and saving say the same of a failure with a cause; only the plain failure names which.
TEST(FileErrorText, ErrnoToMessage) {
    const std::string p = "/x/y";
    EXPECT_EQ(OpenFailureMessage(0, p, kStringTable), "Failed to open document.");
    EXPECT_EQ(SaveFailureMessage(0, p, kStringTable), "Failed to save document.");
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {ENOENT, "/x/y was not found."},
        {ENOTDIR, "/x/y contains an invalid path."},
        {ENAMETOOLONG, "/x/y contains an invalid path."},
        {ELOOP, "/x/y contains an invalid path."},
        {EMFILE, "/x/y could not be opened because there are too many open files."},
        {ENFILE, "/x/y could not be opened because there are too many open files."},
        {EACCES, "Access to /x/y was denied."},
        {EPERM, "Access to /x/y was denied."},
        {EROFS, "Access to /x/y was denied."},
        {EISDIR, "Access to /x/y was denied."},
        {ENXIO, "Access to /x/y was denied."},
        {EBADF, "An invalid file handle was associated with /x/y."},
        {EMLINK, "/x/y could not be created because the directory is full."},
        {ESPIPE, "Seek failed on /x/y"},
        {EIO, "A hardware I/O error was reported while accessing /x/y."},
        {EWOULDBLOCK, "A sharing violation occurred while accessing /x/y."},
        {ETXTBSY, "A sharing violation occurred while accessing /x/y."},
        {ENOLCK, "A locking violation occurred while accessing /x/y."},
        {ENOSPC, "Disk full while accessing /x/y."},
        {EDQUOT, "Disk full while accessing /x/y."},
        {EINVAL, "An unknown error occurred while accessing /x/y."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenFailureMessage(c.error, p, kStringTable), c.text) << c.error;
        EXPECT_EQ(SaveFailureMessage(c.error, p, kStringTable), c.text) << c.error;
    }
}

class FileAccessTest : public testing::TempFolderTest {
  protected:
    FileAccessTest() : TempFolderTest("marrowbay-files-XXXXXX") {}
    std::string P(const std::string& name) const { return (folder_ / name).string(); }
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before a check opens the file.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
};

TEST_F(FileAccessTest, OpenCheckAcceptsOnlyRegularFilesAndNeverBlocks) {
    Write("game.mrw", "content");
    Write("empty", "");
    fs::create_directory(folder_ / "folder");
    ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
    fs::create_symlink(folder_ / "game.mrw", folder_ / "link");
    fs::create_symlink(folder_ / "gone", folder_ / "dangling");
    // Links are judged by their target: a link to a regular file passes, and a dangling one reads
    // as missing. A single name of 5000 characters is longer than Linux allows, hence
    // ENAMETOOLONG. The device and the FIFO get EACCES, as if access had been denied.
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {P("game.mrw"), 0},
        {P("empty"), 0},
        {P("link"), 0},
        {P("missing"), ENOENT},
        {P("dangling"), ENOENT},
        {P("folder"), EISDIR},
        {P("fifo"), EACCES}, // a blocking open would hang the test here
        {"/dev/null", EACCES},
        {P("game.mrw/inside"), ENOTDIR},
        {"/" + std::string(5000, 'x'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrnoOf(CheckFileForOpen(c.path)), c.error) << c.path;
    }
    EXPECT_EQ(OpenFailureMessage(ErrnoOf(CheckFileForOpen(P("folder"))), P("folder"), kStringTable),
              "Access to " + P("folder") + " was denied.");
}

TEST_F(FileAccessTest, OpenCheckRefusesAFileHeldForWriting) {
    Write("held", "x");
    const int holder = open(P("held").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file description, so it conflicts with the check's own
    // opening of the file even though both happen in one process.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(OpenFailureMessage(ErrnoOf(CheckFileForOpen(P("held"))), P("held"), kStringTable),
              "A sharing violation occurred while accessing " + P("held") + ".");
    // Closing the sole descriptor drops the lock, after which the same file must pass.
    close(holder);
    EXPECT_EQ(ErrnoOf(CheckFileForOpen(P("held"))), 0);
}

TEST_F(FileAccessTest, CreateEmptyFile) {
    Write("old", "precious bytes");
    fs::create_directory(folder_ / "folder");
    ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
    // A result without an error tells whether the file was new: true for new, false for old, which
    // already existed and is emptied from 14 bytes to 0. The failing rows must leave what they met
    // in place, as the checks after the loop confirm for the folder and the FIFO.
    const struct {
        std::string path;
        int error;
        bool created;
    } cases[] = {
        {P("new"), 0, true},
        {P("old"), 0, false},
        {P("folder"), EISDIR, false},
        {P("fifo"), EACCES, false},
        {P("no-folder/new"), ENOENT, false},
        {"/dev/null", EACCES, false},
    };
    for (const auto& c : cases) {
        const auto result = CreateEmptyFile(c.path);
        EXPECT_EQ(ErrnoOf(result), c.error) << c.path;
        // The short circuit keeps a failed result from being dereferenced and counts it as not
        // created.
        EXPECT_EQ(result && *result, c.created) << c.path;
    }
    EXPECT_EQ(fs::file_size(folder_ / "new"), 0u);
    EXPECT_EQ(fs::file_size(folder_ / "old"), 0u);
    EXPECT_TRUE(fs::is_directory(folder_ / "folder"));
    EXPECT_TRUE(fs::is_fifo(folder_ / "fifo"));
}

TEST_F(FileAccessTest, CreateEmptyFileLeavesAFileHeldByAnotherProgram) {
    Write("held", "still here");
    const int holder = open(P("held").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // Even a shared lock must stop the call, so it has to ask for an exclusive one, and to hold it
    // before emptying the file. Opening with truncation would lose the 10 bytes checked below
    // before the lock was refused.
    ASSERT_EQ(flock(holder, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(ErrnoOf(CreateEmptyFile(P("held"))), EWOULDBLOCK);
    close(holder);
    EXPECT_EQ(fs::file_size(folder_ / "held"), 10u);
}

TEST_F(FileAccessTest, WritableExistingFile) {
    Write("rw", "");
    Write("ro", "");
    // Replaces the whole mode and leaves no write bit. Root may open such a file for writing
    // regardless, so a check that merely tried access would pass when the tests run as root.
    fs::permissions(folder_ / "ro", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(folder_ / "folder");
    EXPECT_TRUE(IsWritableExistingFile(P("rw")));
    EXPECT_FALSE(IsWritableExistingFile(P("ro"))); // read-only even for root
    EXPECT_FALSE(IsWritableExistingFile(P("folder")));
    EXPECT_FALSE(IsWritableExistingFile(P("missing")));
}

TEST_F(FileAccessTest, FullPaths) {
    fs::create_directories(folder_ / "real" / "sub");
    fs::create_directory_symlink(folder_ / "real" / "sub", folder_ / "link");
    Write("real/f", "");
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    GCharPtr realFolder(realpath(P("real").c_str(), nullptr));
    ASSERT_TRUE(realFolder);
    const std::string real = realFolder.get();
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"a/./b", P("a/b")},        {"/x//y/./z/", "/x/y/z"}, {"/", "/"}, {"//", "/"}, {"///", "/"},
        {"link/../f", real + "/f"}, // ".." taken through the real folders
        {"missing/../f", P("f")},   // by the text when there is nothing to follow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeFullPath(c.in), c.out) << c.in;
    }
    fs::current_path(before);
}

TEST_F(FileAccessTest, PrepareOpenPath) {
    Write("target", "");
    fs::create_symlink(folder_ / "target", folder_ / "link");
    fs::create_symlink(folder_ / "gone", folder_ / "dangling");
    GCharPtr real(realpath(P("target").c_str(), nullptr));
    ASSERT_TRUE(real);
    // Enclosing quotes and ./ are cleaned off and a working link is replaced by its target, while
    // a dangling link keeps its own path.
    EXPECT_EQ(PrepareOpenPath("\"" + P("target") + "\""), P("target"));
    EXPECT_EQ(PrepareOpenPath(P("link")), real.get());
    EXPECT_EQ(PrepareOpenPath(P("dangling")), P("dangling"));
    EXPECT_EQ(PrepareOpenPath(P("./target")), P("target"));
}

TEST(FilePaths, SameIgnoringCase) {
    // Case is folded beyond ASCII, as in Ä and ä. The byte 0xff is not valid UTF-8, yet such paths
    // must still compare, with the letter after it folded. A trailing slash is not evened out and
    // makes a different path.
    EXPECT_TRUE(SamePathIgnoringCase("/Tmp/Game.MRW", "/tmp/game.mrw"));
    EXPECT_TRUE(SamePathIgnoringCase("/tmp/ÄRGER", "/tmp/ärger"));
    EXPECT_TRUE(SamePathIgnoringCase("/tmp/\xff-A", "/tmp/\xff-a"));
    EXPECT_FALSE(SamePathIgnoringCase("/tmp/a", "/tmp/b"));
    EXPECT_FALSE(SamePathIgnoringCase("/tmp/a", "/tmp/a/"));
}

TEST(FilePaths, DisplayForms) {
    CDocument document;
    document.SetPathName("/home/player/My Game.mrw", false);
    EXPECT_EQ(document.GetTitle(), "My Game.mrw");
    // Linux file names may hold bytes that are not UTF-8, such as 0xff, so the display form can
    // differ from the path and cannot stand in for it when a file is opened.
    EXPECT_TRUE(g_utf8_validate(DisplayPath("/tmp/\xff").c_str(), -1, nullptr));
}

} // namespace
} // namespace marrowbay
