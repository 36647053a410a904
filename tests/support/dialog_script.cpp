// SPDX-License-Identifier: MIT

#include "tests/support/dialog_script.h"

#include "framework/gobject_ptr.h"
#include "tests/support/app_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>

namespace marrowbay::testing {
namespace {

namespace fs = std::filesystem;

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

} // namespace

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

DialogScript::DialogScript(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
    source_ = g_timeout_add(50, &DialogScript::Watch, this);
}

DialogScript::~DialogScript() {
    g_source_remove(source_);
    if (answerSource_ != 0) {
        g_source_remove(answerSource_);
    }
}

bool DialogScript::Done() const {
    GtkWidget* last = lastAnswered_.get();
    return answered_ == steps_.size() && (last == nullptr || !gtk_widget_get_mapped(last));
}

gboolean DialogScript::Watch(gpointer data) {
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

bool DialogScript::Settled(GtkWidget* dialog) {
    if (!GTK_IS_FILE_CHOOSER(dialog) ||
        gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) != GTK_FILE_CHOOSER_ACTION_SAVE) {
        return true;
    }
    GCharPtr file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    return file != nullptr;
}

gboolean DialogScript::AnswerNow(gpointer data) {
    auto* self = static_cast<DialogScript*>(data);
    GtkWidget* dialog = self->current_.get();
    self->answerSource_ = 0;
    if (dialog == nullptr) { // gone before it could be answered
        return G_SOURCE_REMOVE;
    }
    const bool overdue = Clock::now() - self->answerStarted_ > kPatience;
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
DialogStep TypeInto(DialogKind kind, std::vector<std::string> keys, std::shared_ptr<int> answer) {
    return {kind, [keys, answer](GtkDialog* dialog) {
                if (answer) {
                    g_signal_connect(dialog, "response",
                                     G_CALLBACK(+[](GtkDialog*, int response, gpointer noted) {
                                         *static_cast<int*>(noted) = response;
                                     }),
                                     answer.get());
                }
                return TypeKeysX11(XWindowOf(GTK_WIDGET(dialog)), keys);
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

} // namespace marrowbay::testing
