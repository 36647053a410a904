// Open (Ctrl+O) and Save (Ctrl+S) through the program's own application object: real key presses,
// the real file dialogs answered through GTK's own calls, the files on disk, the document, the
// recent-file list and the page.

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/gobject_ptr.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"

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

// What a dialog looked like when it showed up.
struct DialogSeen {
    std::string title;
    bool fileChooser = false;
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string currentName;                // the name proposed in a save dialog
    std::string filename;                   // the file it had selected
    std::vector<std::string> filterNames;   // its filters, in order
    std::vector<std::string> filterPattern; // the first filter's patterns
    bool asksBeforeReplacing = false;
    std::string text; // a message dialog's labels, joined by newlines
};

// The texts a dialog shows, without its buttons' captions.
void CollectLabels(GtkWidget* widget, std::string& text) {
    if (GTK_IS_BUTTON(widget)) {
        return;
    }
    if (GTK_IS_LABEL(widget)) {
        const char* label = gtk_label_get_text(GTK_LABEL(widget));
        if (label && *label) {
            text += text.empty() ? "" : "\n";
            text += label;
        }
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child; child = child->next) {
            CollectLabels(GTK_WIDGET(child->data), text);
        }
        g_list_free(children);
    }
}

DialogSeen Describe(GtkWindow* window) {
    DialogSeen seen;
    seen.title = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
    if (GTK_IS_FILE_CHOOSER(window)) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(window);
        seen.fileChooser = true;
        seen.action = gtk_file_chooser_get_action(chooser);
        if (seen.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
            GCharPtr name(gtk_file_chooser_get_current_name(chooser));
            seen.currentName = name ? name.get() : "";
        }
        GCharPtr file(gtk_file_chooser_get_filename(chooser));
        GCharPtr folder(gtk_file_chooser_get_current_folder(chooser));
        // A save dialog shows its proposal as a folder and a name in the entry.
        if (file) {
            seen.filename = file.get();
        } else if (folder && seen.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
            seen.filename = (fs::path(folder.get()) / seen.currentName).string();
        }
        seen.asksBeforeReplacing = gtk_file_chooser_get_do_overwrite_confirmation(chooser);
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for (GSList* f = filters; f; f = f->next) {
            GtkFileFilter* filter = GTK_FILE_FILTER(f->data);
            seen.filterNames.emplace_back(gtk_file_filter_get_name(filter));
            if (f == filters) {
                GVariant* rules = gtk_file_filter_to_gvariant(filter); // (sa(us)), floating
                g_variant_ref_sink(rules);
                GVariantIter* iter = nullptr;
                const char* name = nullptr;
                g_variant_get(rules, "(&sa(us))", &name, &iter);
                guint32 kind = 0;
                const char* pattern = nullptr;
                while (g_variant_iter_loop(iter, "(u&s)", &kind, &pattern)) {
                    seen.filterPattern.emplace_back(pattern);
                }
                g_variant_iter_free(iter);
                g_variant_unref(rules);
            }
        }
        g_slist_free(filters);
    } else if (GTK_IS_DIALOG(window)) {
        CollectLabels(GTK_WIDGET(window), seen.text);
    }
    return seen;
}

// How long a dialog may take to become ready for its answer. A file chooser's first start on a
// fresh machine builds the caches it reads (icons, fonts, content types) and may share two cores
// with a parallel build and other tests: generous, since reaching it is a failure.
constexpr std::chrono::milliseconds kDialogPatience = 4 * kPatience;

// Answers the dialogs the program shows from inside its own modal loops, one step per dialog, in
// order, as a user would: each step waits for a visible dialog of its kind, notes what it showed
// and answers it. The answer is given from an idle call of its own, so that a dialog it brings up
// in turn (the question before replacing a file) runs while this watcher keeps watching.
enum class DialogKind { FileChooser, Message };

// An answer returns false while it waits for the dialog to catch up (a file chooser loads its
// folder before it can select a file in it); it is then called again a little later.
struct DialogStep {
    DialogKind kind;
    std::function<bool(GtkDialog*)> answer;
};

// A widget pointer that turns null when the widget is finalized.
class WeakWidget {
  public:
    WeakWidget() = default;
    WeakWidget(const WeakWidget&) = delete;
    WeakWidget& operator=(const WeakWidget&) = delete;
    ~WeakWidget() { Set(nullptr); }
    GtkWidget* get() const { return widget_; }
    void Set(GtkWidget* widget) {
        if (widget_ != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
        }
        widget_ = widget;
        if (widget_ != nullptr) {
            g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
        }
    }

  private:
    GtkWidget* widget_ = nullptr;
};

class DialogScript {
  public:
    explicit DialogScript(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
        source_ = g_timeout_add(50, &DialogScript::Watch, this);
    }
    ~DialogScript() {
        g_source_remove(source_);
        if (answerSource_ != 0) {
            g_source_remove(answerSource_);
        }
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Every step answered and the last dialog answered gone: only then has the program taken the
    // answer. (A file chooser may first look at the chosen file in the background, and close
    // itself later.)
    bool Done() const {
        GtkWidget* last = lastAnswered_.get();
        return answered_ == steps_.size() && (last == nullptr || !gtk_widget_get_mapped(last));
    }
    const std::vector<DialogSeen>& Seen() const { return seen_; }

  private:
    using Clock = std::chrono::steady_clock;

    static gboolean Watch(gpointer data) {
        auto* self = static_cast<DialogScript*>(data);
        if (self->answerSource_ != 0) {
            return G_SOURCE_CONTINUE;
        }
        const bool stepsLeft = self->answered_ < self->steps_.size();
        const DialogKind kind =
            stepsLeft ? self->steps_[self->answered_].kind : DialogKind::FileChooser;
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* found = nullptr;
        GtkWidget* other = nullptr;
        for (GList* w = windows; w; w = w->next) {
            GtkWidget* widget = GTK_WIDGET(w->data);
            // A dialog just answered stays up a moment while it checks the answer.
            if (!GTK_IS_DIALOG(widget) || !gtk_widget_get_mapped(widget) ||
                widget == self->lastAnswered_.get()) {
                continue;
            }
            if (stepsLeft && GTK_IS_FILE_CHOOSER(widget) == (kind == DialogKind::FileChooser)) {
                found = widget;
            } else {
                other = widget;
            }
        }
        g_list_free(windows);
        if (found != nullptr) {
            self->current_.Set(found);
            self->described_ = false;
            self->answerStarted_ = Clock::now();
            self->answerSource_ = g_timeout_add(0, &DialogScript::AnswerNow, self);
            self->strayStarted_.reset();
        } else if (other != nullptr) {
            // A dialog the steps do not expect would hold the program in its modal loop for ever:
            // after a user's patience it is reported and closed.
            if (!self->strayStarted_) {
                self->strayStarted_ = Clock::now();
            } else if (Clock::now() - *self->strayStarted_ > kPatience) {
                const DialogSeen seen = Describe(GTK_WINDOW(other));
                ADD_FAILURE() << "unexpected dialog \"" << seen.title << "\": " << seen.text;
                self->strayStarted_.reset();
                gtk_dialog_response(GTK_DIALOG(other), GTK_RESPONSE_CANCEL);
            }
        } else {
            self->strayStarted_.reset();
        }
        return G_SOURCE_CONTINUE;
    }

    // A save dialog has settled once it shows a file: its proposal is then complete.
    static bool Settled(GtkWidget* dialog) {
        if (!GTK_IS_FILE_CHOOSER(dialog) ||
            gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) != GTK_FILE_CHOOSER_ACTION_SAVE) {
            return true;
        }
        GCharPtr file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        return file != nullptr;
    }

    static gboolean AnswerNow(gpointer data) {
        auto* self = static_cast<DialogScript*>(data);
        GtkWidget* dialog = self->current_.get();
        self->answerSource_ = 0;
        if (dialog == nullptr) { // gone before it could be answered
            return G_SOURCE_REMOVE;
        }
        const bool overdue = Clock::now() - self->answerStarted_ > kDialogPatience;
        if (!self->described_) {
            if (!Settled(dialog) && !overdue) {
                self->answerSource_ = g_timeout_add(50, &DialogScript::AnswerNow, self);
                return G_SOURCE_REMOVE;
            }
            self->seen_.push_back(Describe(GTK_WINDOW(dialog)));
            self->described_ = true;
        }
        // The answer may bring up another dialog and run it before returning: this step is over
        // by then, so that the watcher can take that one.
        const std::size_t step = self->answered_++;
        self->lastAnswered_.Set(dialog);
        if (overdue) {
            ADD_FAILURE() << "the dialog \"" << self->seen_.back().title
                          << "\" never became ready for step " << step + 1;
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        } else if (!self->steps_[step].answer(GTK_DIALOG(dialog))) {
            --self->answered_;
            self->lastAnswered_.Set(nullptr);
            self->answerSource_ = g_timeout_add(50, &DialogScript::AnswerNow, self);
        }
        return G_SOURCE_REMOVE;
    }

    std::vector<DialogStep> steps_;
    std::vector<DialogSeen> seen_;
    std::size_t answered_ = 0;
    WeakWidget current_;
    WeakWidget lastAnswered_;
    bool described_ = false;
    Clock::time_point answerStarted_;
    std::optional<Clock::time_point> strayStarted_;
    guint source_ = 0;
    guint answerSource_ = 0;
};

// Chooses the file as a user would and accepts it once the dialog shows it chosen. A file chooser
// loads folders in the background and selects a file only once its folder has loaded; a request
// made while it is still starting up (its first start on a machine builds caches, and may be
// slow on a busy one) can be overtaken and lost. So the request is made again while the answer
// has not shown up: within the file's folder at once (that only selects), and a change of folder
// only now and then, each time waiting longer, so that a slow load is never restarted for ever.
DialogStep ChooseFile(const std::string& path) {
    struct Progress {
        std::optional<std::chrono::steady_clock::time_point> lastAsked;
        std::chrono::milliseconds wait{1000};
    };
    auto progress = std::make_shared<Progress>();
    return {DialogKind::FileChooser, [path, progress](GtkDialog* dialog) {
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
                GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
                if (chosen && path == chosen.get()) {
                    gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
                    return true;
                }
                GCharPtr folder(g_path_get_dirname(path.c_str()));
                GCharPtr name(g_path_get_basename(path.c_str()));
                GCharPtr shown(gtk_file_chooser_get_current_folder(chooser));
                const bool inFolder = shown && std::string_view(shown.get()) == folder.get();
                const bool saveAsNew =
                    gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE &&
                    !fs::exists(path);
                const auto now = std::chrono::steady_clock::now();
                if (inFolder && !saveAsNew) {
                    gtk_file_chooser_select_filename(chooser, path.c_str());
                } else if (!progress->lastAsked || now - *progress->lastAsked > progress->wait) {
                    if (progress->lastAsked) {
                        progress->wait *= 2;
                    }
                    progress->lastAsked = now;
                    if (saveAsNew) {
                        gtk_file_chooser_set_current_folder(chooser, folder.get());
                        gtk_file_chooser_set_current_name(chooser, name.get());
                    } else {
                        gtk_file_chooser_set_filename(chooser, path.c_str());
                    }
                }
                return false;
            }};
}
DialogStep Respond(DialogKind kind, GtkResponseType response) {
    return {kind, [response](GtkDialog* dialog) {
                gtk_dialog_response(dialog, response);
                return true;
            }};
}
// The file dialog's own buttons; Accept once the dialog shows a file.
DialogStep AcceptProposed() {
    return {DialogKind::FileChooser, [](GtkDialog* dialog) {
                GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
                if (!chosen) {
                    return false;
                }
                gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
                return true;
            }};
}
// Real keys typed into the dialog, as a user types them: once it is on the screen and settled.
// The dialog's answer is noted in *answer when one is given.
DialogStep TypeInto(DialogKind kind, std::vector<std::string> keys,
                    std::shared_ptr<int> answer = nullptr) {
    return {kind, [keys, answer](GtkDialog* dialog) {
                if (answer) {
                    g_signal_connect(dialog, "response",
                                     G_CALLBACK(+[](GtkDialog*, int response, gpointer noted) {
                                         *static_cast<int*>(noted) = response;
                                     }),
                                     answer.get());
                }
                return TypeKeys(XWindowOf(GTK_WIDGET(dialog)), keys);
            }};
}
DialogStep CancelChooser() {
    return Respond(DialogKind::FileChooser, GTK_RESPONSE_CANCEL);
}
// Cancel, once nothing is pending in the dialog: no dialog it brought up (the question before
// replacing) is open over it, and its default button is not being pressed (a button that Enter
// pressed fires a moment later).
DialogStep CancelChooserOnceSettled() {
    return {DialogKind::FileChooser, [](GtkDialog* dialog) {
                GList* windows = gtk_window_list_toplevels();
                bool covered = false;
                for (GList* w = windows; w; w = w->next) {
                    GtkWidget* other = GTK_WIDGET(w->data);
                    covered = covered || (other != GTK_WIDGET(dialog) && GTK_IS_DIALOG(other) &&
                                          gtk_widget_get_mapped(other));
                }
                g_list_free(windows);
                GtkWidget* button = gtk_window_get_default_widget(GTK_WINDOW(dialog));
                const bool pressing = button != nullptr && (gtk_widget_get_state_flags(button) &
                                                            GTK_STATE_FLAG_ACTIVE) != 0;
                if (covered || pressing) {
                    return false;
                }
                gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
                return true;
            }};
}

// The question before replacing a file: "Replace" or "Cancel".
DialogStep Replace() {
    return Respond(DialogKind::Message, GTK_RESPONSE_ACCEPT);
}
DialogStep KeepFile() {
    return Respond(DialogKind::Message, GTK_RESPONSE_CANCEL);
}
// The program's message box.
DialogStep PressOk() {
    return Respond(DialogKind::Message, GTK_RESPONSE_OK);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class OpenSave : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitDisplay());
        // The files are what these cases are about; a game lost meanwhile would end in an alert
        // over their dialogs.
        HoldGamePagesStill();
        // Every case gets folders of its own, under the run's private temporary folder.
        const char* runTmp = std::getenv("MARROWBAY_TEST_TMP");
        const fs::path base = runTmp ? fs::path(runTmp) : fs::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = base / "open_save" / info->name();
        fs::remove_all(folder_);
        fs::create_directories(Files());
        fs::create_directories(Config());
    }

    void TearDown() override {
        if (app_) {
            if (app_->GetMainWnd() != nullptr) {
                app_->OnAppExit();
                PumpUntil([&] { return app_->GetMainWnd() == nullptr; });
            }
            app_->ExitInstance();
            app_->CloseAllDocuments();
            PumpPending();
            app_.reset();
        }
    }

    fs::path Files() const { return folder_ / "files"; }
    fs::path Config() const { return folder_ / "config"; }
    fs::path File(const std::string& name) const { return Files() / name; }
    fs::path Ini() const {
        return Config() / "Local AppWizard-Generated Applications" / "Marrowbay.ini";
    }

    // The application as the program starts it, without the splash screen (which would take
    // the first key for itself), the game page loaded.
    bool Start(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv{"-Embedding"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return StartExactly(argv);
    }
    // With these arguments only.
    bool StartExactly(const std::vector<std::string>& arguments) {
        app_ = std::make_unique<CMarrowbayApp>();
        app_->SetProfileFolder(Config());
        std::vector<std::string> argv{"marrowbay"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv) {
            pointers.push_back(argument.data());
        }
        app_->SetCommandLine(static_cast<int>(pointers.size()), pointers.data());
        if (!app_->InitInstance()) {
            return false;
        }
        WebKitWebView* web = HtmlViewOf(*Frame())->GetWebView();
        g_signal_connect(web, "load-changed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             auto* test = static_cast<OpenSave*>(self);
                             if (event == WEBKIT_LOAD_STARTED) {
                                 ++test->loadsStarted_;
                             } else if (event == WEBKIT_LOAD_FINISHED) {
                                 ++test->loadsFinished_;
                             }
                         }),
                         this);
        // The first page was asked for during start-up, before anything could report its load.
        if (!PumpUntil([&] {
                return gtk_widget_get_mapped(Frame()->GetSafeHwnd()) && loadsFinished_ >= 1 &&
                       !webkit_web_view_is_loading(web);
            })) {
            return false;
        }
        loadsStarted_ = loadsFinished_ = 0;
        window_ = XWindowOf(Frame()->GetSafeHwnd());
        return window_ != 0;
    }

    CFrameWnd* Frame() const { return app_->GetMainWnd(); }
    CDocument* Document() const { return app_->GetFirstDocTemplate()->GetDocument(); }
    std::vector<std::string> Recent() const {
        return app_->GetProfile()->RecentFileList()->Entries();
    }

    // A real key press on the main window, then the program runs until the script is through.
    bool PressWithDialogs(const std::string& key, DialogScript& script) {
        if (!TypeKeys(window_, {key})) {
            return false;
        }
        return PumpUntil([&] { return script.Done(); });
    }

    // Whether the view reloaded the game page: a load started and finished, at the first page.
    bool PageRestarted() {
        PumpUntil([&] { return loadsStarted_ > 0 && loadsFinished_ >= loadsStarted_; });
        return loadsStarted_ == 1 && loadsFinished_ == 1 &&
               std::string_view(webkit_web_view_get_uri(HtmlViewOf(*Frame())->GetWebView()))
                   .ends_with("/130");
    }
    // No load since the last look. The view's request marks the engine as loading at once, before
    // the engine reports the load's start.
    bool PageUntouched() {
        WebKitWebView* web = HtmlViewOf(*Frame())->GetWebView();
        const bool requested = webkit_web_view_is_loading(web);
        Settle();
        return !requested && loadsStarted_ == 0;
    }
    void ForgetLoads() { loadsStarted_ = loadsFinished_ = 0; }

    std::string Caption() const { return gtk_window_get_title(Frame()->GetWindow()); }

    fs::path folder_;
    std::unique_ptr<CMarrowbayApp> app_;
    unsigned long window_ = 0;
    int loadsStarted_ = 0;
    int loadsFinished_ = 0;
};

TEST_F(OpenSave, CtrlOOpensTheChosenFileAndRestartsThePage) {
    WriteFile(File("level.mrw"), "anything at all");
    ASSERT_TRUE(Start());
    DialogScript script({ChooseFile(File("level.mrw"))});
    ASSERT_TRUE(PressWithDialogs("ctrl+o", script));

    const DialogSeen& dialog = script.Seen().at(0);
    EXPECT_EQ(dialog.title, "Open");
    EXPECT_EQ(dialog.action, GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_EQ(dialog.filterNames, std::vector<std::string>{"All Files (*.*)"});
    EXPECT_EQ(dialog.filterPattern, std::vector<std::string>{"*"});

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
    EXPECT_EQ(dialog.title, "Save As");
    EXPECT_EQ(dialog.action, GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_EQ(dialog.currentName, "Untitled");
    EXPECT_TRUE(dialog.asksBeforeReplacing);
    EXPECT_EQ(dialog.filterNames, std::vector<std::string>{"All Files (*.*)"});
    EXPECT_EQ(dialog.filterPattern, std::vector<std::string>{"*"});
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
    ASSERT_TRUE(TypeKeys(window_, {"ctrl+s"}));
    ASSERT_TRUE(PumpUntil([&] { return fs::file_size(File("saved.mrw")) == 0; }));
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_TRUE(PageUntouched());

    // After Start New Game the document has no file: the dialog again.
    ASSERT_TRUE(TypeKeys(window_, {"ctrl+n"}));
    ASSERT_TRUE(PumpUntil([&] { return Document()->GetPathName().empty(); }));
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
    ASSERT_TRUE(PumpUntil([&] { return fs::file_size(File("precious.mrw")) == 0; }));
    WriteFile(File("precious.mrw"), "x");
    ASSERT_TRUE(TypeKeys(window_, {"ctrl+s"}));
    ASSERT_TRUE(PumpUntil([&] { return fs::file_size(File("precious.mrw")) == 0; }));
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
    ASSERT_TRUE(TypeKeys(window_, {"ctrl+s"}));
    ASSERT_TRUE(PumpUntil([&] { return fs::file_size(File("empty.mrw")) == 0; }));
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
        if (!c.message.empty()) {
            ASSERT_TRUE(PumpUntil([&] { return script.Done(); }));
            EXPECT_EQ(script.Seen().at(0).title, "Marrowbay");
            EXPECT_EQ(script.Seen().at(0).text, c.message);
        } else {
            EXPECT_TRUE(script.Seen().empty());
        }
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
        if (!c.message.empty()) {
            ASSERT_TRUE(PumpUntil([&] { return script.Done(); }));
            EXPECT_EQ(script.Seen().at(0).title, "Marrowbay");
            EXPECT_EQ(script.Seen().at(0).text, c.message);
        } else {
            EXPECT_TRUE(script.Seen().empty());
        }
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
    ASSERT_TRUE(PumpUntil([&] { return app_->GetMainWnd() == nullptr; }));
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
