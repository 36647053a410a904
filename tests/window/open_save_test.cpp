// SPDX-License-Identifier: MIT
// Open (Ctrl+O) and Save (Ctrl+S) through the program's own application object: real key presses,
// the real file dialogs answered through GTK's own calls, the files on disk, the document, the
// recent-file list and the page.

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/gobject_ptr.h"
#include "shell/marrowbay_app.h"
#include "tests/support/file_text.h"
#include "tests/support/fresh_app_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

class OpenSave : public FreshAppFixture {};

// A file chooser of the program's: its title and action, and its one filter for every file.
void ExpectChooser(const DialogSeen& dialog, const std::string& title,
                   GtkFileChooserAction action) {
    EXPECT_EQ(dialog.title, title);
    EXPECT_EQ(dialog.action, action);
    EXPECT_EQ(dialog.filterNames, std::vector<std::string>{"All Files (*.*)"});
    EXPECT_EQ(dialog.filterPattern, std::vector<std::string>{"*"});
}

// The script saw the program's message box with this text (answered), or none when it is empty.
void ExpectMessage(const DialogScript& script, const std::string& message) {
    if (!message.empty()) {
        ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, kOnMainLoop));
        EXPECT_EQ(script.Seen().at(0).title, "Marrowbay");
        EXPECT_EQ(script.Seen().at(0).text, message);
    } else {
        EXPECT_TRUE(script.Seen().empty());
    }
}

TEST_F(OpenSave, CtrlOOpensTheChosenFileAndRestartsThePage) {
    WriteFile(File("level.mrw"), "anything at all");
    ASSERT_TRUE(Start());
    DialogScript script({ChooseFile(File("level.mrw"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", script));

    const DialogSeen& dialog = script.Seen().at(0);
    ExpectChooser(dialog, "Open", GTK_FILE_CHOOSER_ACTION_OPEN);

    EXPECT_EQ(Document()->GetPathName(), File("level.mrw").string());
    EXPECT_EQ(Document()->GetTitle(), "level.mrw");
    EXPECT_EQ(Recent().at(0), File("level.mrw").string());
    EXPECT_TRUE(PageRestarted());
    EXPECT_EQ(Caption(), "Marrowbay");
    EXPECT_EQ(ReadFile(File("level.mrw")), "anything at all");
    EXPECT_FALSE(Document()->IsModified());

    // The same file again: the window comes forward, the page goes on.
    ForgetLoads();
    DialogScript again({ChooseFile(File("level.mrw"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", again));
    EXPECT_TRUE(PageUntouched());
}

TEST_F(OpenSave, CtrlOCancelChangesNothing) {
    WriteFile(File("level.mrw"), "");
    ASSERT_TRUE(Start());
    DialogScript script({CancelChooser()});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", script));
    EXPECT_TRUE(Document()->GetPathName().empty());
    EXPECT_EQ(Document()->GetTitle(), "Untitled");
    EXPECT_EQ(Recent(), std::vector<std::string>(4));
    EXPECT_TRUE(PageUntouched());
}

TEST_F(OpenSave, OpenOfALinkTakesItsTarget) {
    WriteFile(File("target.mrw"), "");
    fs::create_symlink(File("target.mrw"), File("shortcut"));
    ASSERT_TRUE(Start());
    DialogScript script({ChooseFile(File("shortcut"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", script));
    GCharPtr real(realpath(File("target.mrw").c_str(), nullptr));
    EXPECT_EQ(Document()->GetPathName(), real.get());
    EXPECT_EQ(Document()->GetTitle(), "target.mrw");
    EXPECT_TRUE(PageRestarted());
}

TEST_F(OpenSave, OpenOfAFifoIsRefusedWithTheMessageAndChangesNothing) {
    // Permission bits refuse nothing to root, who runs the tests: a FIFO fails for everyone, and
    // opening it the ordinary way would wait for a writer forever.
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    WriteFile(File("first.mrw"), "");
    ASSERT_TRUE(Start({File("first.mrw").string()}));
    ForgetLoads();
    DialogScript script({ChooseFile(File("pipe")), PressOk()});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", script));
    const DialogSeen& message = script.Seen().at(1);
    EXPECT_EQ(message.title, "Marrowbay");
    EXPECT_EQ(message.text, "Access to " + File("pipe").string() + " was denied.");
    EXPECT_EQ(Document()->GetPathName(), File("first.mrw").string());
    EXPECT_EQ(Document()->GetTitle(), "first.mrw");
    EXPECT_EQ(Recent().at(0), File("first.mrw").string());
    EXPECT_EQ(Recent().at(1), "");
    EXPECT_TRUE(PageUntouched());
}

TEST_F(OpenSave, CtrlSOnAFreshDocumentProposesUntitledThenWritesAgainWithoutADialog) {
    ASSERT_TRUE(Start());
    DialogScript first({ChooseFile(File("saved.mrw"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", first));
    const DialogSeen& dialog = first.Seen().at(0);
    ExpectChooser(dialog, "Save As", GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_EQ(dialog.currentName, "Untitled");
    EXPECT_TRUE(dialog.asksBeforeReplacing);
    ASSERT_TRUE(fs::exists(File("saved.mrw")));
    EXPECT_EQ(fs::file_size(File("saved.mrw")), 0u);
    EXPECT_EQ(Document()->GetPathName(), File("saved.mrw").string());
    EXPECT_EQ(Document()->GetTitle(), "saved.mrw");
    EXPECT_EQ(Recent().at(0), File("saved.mrw").string());
    EXPECT_EQ(Caption(), "Marrowbay");
    EXPECT_TRUE(PageUntouched());

    // Something wrote into the file meanwhile; this document's own file is written again, asked
    // nothing.
    WriteFile(File("saved.mrw"), "written by someone else");
    DialogScript none({});
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+s"}));
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(File("saved.mrw")) == 0; }, kOnMainLoop));
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_TRUE(PageUntouched());

    // After Start New Game the document has no file: the dialog again.
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+n"}));
    ASSERT_TRUE(WaitUntil([&] { return Document()->GetPathName().empty(); }, kOnMainLoop));
    DialogScript third({CancelChooser()});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", third));
    EXPECT_EQ(third.Seen().at(0).currentName, "Untitled");
}

TEST_F(OpenSave, CtrlSAfterOpenAsksAndLeavesTheFileAloneUnlessTheUserAgrees) {
    WriteFile(File("precious.mrw"), "the user's own bytes");
    ASSERT_TRUE(Start());
    DialogScript open({ChooseFile(File("precious.mrw"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", open));
    ASSERT_EQ(Document()->GetPathName(), File("precious.mrw").string());

    // The dialog proposes the file; Cancel leaves it as it was.
    DialogScript cancelled({CancelChooser()});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", cancelled));
    EXPECT_EQ(cancelled.Seen().at(0).title, "Save As");
    EXPECT_EQ(cancelled.Seen().at(0).filename, File("precious.mrw").string());
    EXPECT_EQ(ReadFile(File("precious.mrw")), "the user's own bytes");

    // Saving onto it asks first; declining keeps the bytes too.
    DialogScript declined({AcceptProposed(), KeepFile(), CancelChooser()});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", declined));
    EXPECT_FALSE(declined.Seen().at(1).fileChooser);
    EXPECT_NE(declined.Seen().at(1).text.find("precious.mrw"), std::string::npos)
        << declined.Seen().at(1).text;
    EXPECT_EQ(ReadFile(File("precious.mrw")), "the user's own bytes");

    // Agreeing empties it, and from then on it is this document's own file.
    DialogScript agreed({AcceptProposed(), Replace()});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", agreed));
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(File("precious.mrw")) == 0; }, kOnMainLoop));
    WriteFile(File("precious.mrw"), "x");
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+s"}));
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(File("precious.mrw")) == 0; }, kOnMainLoop));
}

// Enter, Enter after Ctrl+S on a file opened from the command line: the dialog proposes the file,
// the question's default answer keeps a file that holds data and replaces only an empty one.
TEST_F(OpenSave, EnterTwiceKeepsAFileThatHoldsData) {
    WriteFile(File("precious.mrw"), "the user's own bytes");
    ASSERT_TRUE(Start({File("precious.mrw").string()}));
    auto answer = std::make_shared<int>(GTK_RESPONSE_NONE);
    DialogScript script({TypeInto(DialogKind::FileChooser, {"Return"}),
                         TypeInto(DialogKind::Message, {"Return"}, answer),
                         CancelChooserOnceSettled()});
    EXPECT_TRUE(PressWithDialogs("ctrl+s", script));
    EXPECT_EQ(*answer, GTK_RESPONSE_CANCEL);
    EXPECT_EQ(ReadFile(File("precious.mrw")), "the user's own bytes");
    ASSERT_EQ(script.Seen().size(), 3u);
    EXPECT_EQ(script.Seen().at(0).filename, File("precious.mrw").string());
    EXPECT_NE(script.Seen().at(1).text.find("precious.mrw"), std::string::npos)
        << script.Seen().at(1).text;
    EXPECT_TRUE(script.Seen().at(2).fileChooser); // back in the dialog after the question
}

TEST_F(OpenSave, EnterTwiceReplacesAnEmptyFile) {
    WriteFile(File("empty.mrw"), "");
    ASSERT_TRUE(Start({File("empty.mrw").string()}));
    auto answer = std::make_shared<int>(GTK_RESPONSE_NONE);
    DialogScript script({TypeInto(DialogKind::FileChooser, {"Return"}),
                         TypeInto(DialogKind::Message, {"Return"}, answer)});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", script));
    EXPECT_EQ(*answer, GTK_RESPONSE_ACCEPT);
    // Saved through the dialog: from now on the document's own file, written again unasked.
    WriteFile(File("empty.mrw"), "x");
    ASSERT_TRUE(TypeKeysX11(window_, {"ctrl+s"}));
    ASSERT_TRUE(WaitUntil([&] { return fs::file_size(File("empty.mrw")) == 0; }, kOnMainLoop));
}

TEST_F(OpenSave, SaveIntoAFolderThatCannotTakeTheFileShowsTheMessage) {
    ASSERT_TRUE(Start());
    // A FIFO where the file would go: refused, reported, and left in place.
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    DialogScript script({ChooseFile(File("pipe")), Replace(), PressOk()});
    ASSERT_TRUE(PressWithDialogs("ctrl+s", script));
    EXPECT_EQ(script.Seen().at(2).text, "Access to " + File("pipe").string() + " was denied.");
    EXPECT_TRUE(fs::is_fifo(File("pipe")));
    EXPECT_TRUE(Document()->GetPathName().empty());
    EXPECT_EQ(Recent(), std::vector<std::string>(4));
}

TEST_F(OpenSave, StartUpThatEndsShowsItsMessage) {
    fs::create_directory(File("folder"));
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string message; // empty: none
    } cases[] = {
        {{"-Embedding", File("folder").string()},
         "Access to " + File("folder").string() + " was denied."},
        {{"-Embedding", File("pipe").string()},
         "Access to " + File("pipe").string() + " was denied."},
        {{"-Embedding", File("missing").string()}, File("missing").string() + " was not found."},
        {{"-Embedding", File("pipe/inside").string()},
         File("pipe/inside").string() + " contains an invalid path."},
        {{"-p", File("missing").string()}, ""},
        {{"-dde"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        DialogScript script({PressOk()}); // answers a message box if one comes
        EXPECT_FALSE(StartExactly(c.arguments));
        ASSERT_NO_FATAL_FAILURE(ExpectMessage(script, c.message));
        EXPECT_EQ(app_->GetMainWnd(), nullptr);
        TearDown();
    }
}

// Unregister says what it did, and claims nothing it did not do.
TEST_F(OpenSave, UnregisterSaysWhatItDid) {
    const std::string ini = Ini().string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::function<void()> prepare;
        std::string message; // empty: none
        bool left;           // something is still where the settings file was
    } cases[] = {
        {"settings file",
         {"/unregserver"},
         [&] { WriteFile(Ini(), "[Recent File List]\nFile1=/x\n"); },
         "System registry entries have been removed and the INI file (if any) was deleted.",
         false},
        {"no settings file",
         {"-UNREGISTER", "/Automation"},
         [] {},
         "There were no saved settings to remove: " + ini + " does not exist.",
         false},
        {"folder in its place",
         {"/Unregister"},
         [&] { fs::create_directories(Ini()); },
         "Nothing was removed: " + ini +
             " is a folder, not a settings file, and was left as it is.",
         true},
        {"quietly", {"/Unregister", "/Embedding"}, [&] { WriteFile(Ini(), ""); }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Ini().parent_path());
        fs::create_directories(Ini().parent_path());
        c.prepare();
        DialogScript script({PressOk()}); // answers the message box if one comes
        EXPECT_FALSE(StartExactly(c.arguments));
        ASSERT_NO_FATAL_FAILURE(ExpectMessage(script, c.message));
        TearDown(); // the exit step writes nothing after Unregister
        EXPECT_EQ(fs::exists(Ini()), c.left);
        EXPECT_EQ(fs::exists(Ini().parent_path()), c.left);
    }
}

TEST_F(OpenSave, OpenedFilesReachTheSettingsAtExit) {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        WriteFile(File(name), "");
    }
    ASSERT_TRUE(Start({File("a").string()}));
    // Five files in all, then one of them again: it moves to the top.
    for (const char* name : {"b", "c", "d", "e", "c"}) {
        DialogScript open({ChooseFile(File(name))});
        ASSERT_TRUE(PressWithDialogs("ctrl+o", open));
    }
    app_->OnAppExit();
    ASSERT_TRUE(WaitUntil([&] { return app_->GetMainWnd() == nullptr; }, kOnMainLoop));
    app_->ExitInstance();
    const std::string ini = ReadFile(Ini());
    const std::string expected = "[Recent File List]\nFile1=" + File("c").string() +
                                 "\nFile2=" + File("e").string() + "\nFile3=" + File("d").string() +
                                 "\nFile4=" + File("b").string() + "\n";
    EXPECT_NE(ini.find(expected), std::string::npos) << ini;
    EXPECT_EQ(ini.find(File("a").string() + "\n"), std::string::npos) << ini;
    app_.reset();
}

} // namespace
} // namespace marrowbay::testing
