// SPDX-License-Identifier: MIT

#pragma once

// Answers the dialogs the program shows from inside its own modal loops (file choosers, the
// question before replacing a file, message boxes), inside the test's own process: one step per
// dialog, in order, as a user would, noting what each dialog showed.

#include "tests/support/process.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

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

// What the dialog in this window shows.
DialogSeen Describe(GtkWindow* window);

// The kind of dialog a step waits for.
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

// Answers the dialogs the program shows from inside its own modal loops, one step per dialog, in
// order, as a user would: each step waits for a visible dialog of its kind, notes what it showed
// and answers it. The answer is given from an idle call of its own, so that a dialog it brings up
// in turn (the question before replacing a file) runs while this watcher keeps watching.
class DialogScript {
  public:
    explicit DialogScript(std::vector<DialogStep> steps);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Every step answered and the last dialog answered gone: only then has the program taken the
    // answer. (A file chooser may first look at the chosen file in the background, and close
    // itself later.)
    bool Done() const;
    const std::vector<DialogSeen>& Seen() const { return seen_; }

  private:
    using Clock = std::chrono::steady_clock;

    static gboolean Watch(gpointer data);
    // A save dialog has settled once it shows a file: its proposal is then complete.
    static bool Settled(GtkWidget* dialog);
    static gboolean AnswerNow(gpointer data);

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
DialogStep ChooseFile(const std::string& path);
DialogStep Respond(DialogKind kind, GtkResponseType response);
// The file dialog's own buttons; Accept once the dialog shows a file.
DialogStep AcceptProposed();
// Real keys typed into the dialog, as a user types them: once it is on the screen and settled.
// The dialog's answer is noted in *answer when one is given.
DialogStep TypeInto(DialogKind kind, std::vector<std::string> keys,
                    std::shared_ptr<int> answer = nullptr);
DialogStep CancelChooser();
// Cancel, once nothing is pending in the dialog: no dialog it brought up (the question before
// replacing) is open over it, and its default button is not being pressed (a button that Enter
// pressed fires a moment later).
DialogStep CancelChooserOnceSettled();
// The question before replacing a file: "Replace" or "Cancel".
DialogStep Replace();
DialogStep KeepFile();
// The program's message box.
DialogStep PressOk();

} // namespace marrowbay::testing
