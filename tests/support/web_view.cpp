// SPDX-License-Identifier: MIT

#include "tests/support/web_view.h"

#include "framework/gobject_ptr.h"

#include <memory>

namespace marrowbay::testing {

namespace {

// The state of one asynchronous call, shared with its callback: a hung engine may still answer
// after the test gave up on it.
template <typename T> struct Shared {
    std::shared_ptr<T> state = std::make_shared<T>();
    // Puts a second shared_ptr on the heap for the callback, which keeps the state alive after the
    // waiting function has returned.
    gpointer ForCallback() const { return new std::shared_ptr<T>(state); }
    static T& FromCallback(gpointer data, std::unique_ptr<std::shared_ptr<T>>& owner) {
        // The callback's owner deletes that heap copy on return, so this may be called only once
        // per ForCallback.
        owner.reset(static_cast<std::shared_ptr<T>*>(data));
        return **owner;
    }
};

} // namespace

// Handlers may queue more work, which is run as well; the loop ends once nothing is ready.
void PumpPending() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// The timer holds a pointer to a local, which stays valid because the loop cannot end before the
// timer has fired.
void PumpFor(std::chrono::milliseconds time) {
    bool due = false;
    g_timeout_add(
        static_cast<guint>(time.count()),
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &due);
    while (!due) {
        g_main_context_iteration(nullptr, TRUE);
    }
}

GtkWidget* ShowInWindow(WebKitWebView* view, int width, int height) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    // The container takes over the view's floating reference, so the window now keeps the view
    // alive.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    return window;
}

void AddDocumentStartScript(WebKitWebView* view, const char* source) {
    // Only the top frame gets the script, not frames inside it; the two nulls are the allow and
    // block lists, so no address is left out.
    WebKitUserScript* script =
        webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
    webkit_user_script_unref(script);
}

LoadEnd WaitForLoad(WebKitWebView* view, std::chrono::milliseconds patience) {
    struct Wait {
        WebKitWebView* view;
        bool ok = false;
        bool done = false;
    } wait{view};
    const gulong changed = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, Wait* w) {
            if (event == WEBKIT_LOAD_FINISHED && !w->done) {
                w->ok = true;
                w->done = true;
            }
        }),
        &wait);
    // A failure is seen before any handler of the view's, which may show a page of its own instead.
    const guint failedSignal = g_signal_lookup("load-failed", WEBKIT_TYPE_WEB_VIEW);
    const gulong failed = g_signal_add_emission_hook(
        failedSignal, 0,
        +[](GSignalInvocationHint*, guint count, const GValue* params, gpointer data) -> gboolean {
            auto* w = static_cast<Wait*>(data);
            if (count > 0 && g_value_get_object(&params[0]) == w->view) {
                w->done = true;
            }
            return TRUE;
        },
        &wait, nullptr);
    WaitUntil([&] { return wait.done; }, {.onMainLoop = true, .patience = patience});
    g_signal_handler_disconnect(view, changed);
    g_signal_remove_emission_hook(failedSignal, failed);
    return !wait.done ? LoadEnd::Never : wait.ok ? LoadEnd::Finished : LoadEnd::Failed;
}

ScriptOutcome RunInPage(WebKitWebView* view, const std::string& script, ScriptKind kind,
                        std::chrono::milliseconds patience) {
    struct Call {
        ScriptKind kind;
        ScriptOutcome outcome;
    };
    Shared<Call> call;
    call.state->kind = kind;
    const GAsyncReadyCallback done = +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Call>> owner;
        Call& c = Shared<Call>::FromCallback(data, owner);
        GErrorOut error;
        auto value = adopt(
            c.kind == ScriptKind::Expression
                ? webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error)
                : webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                        result, error));
        if (value) {
            GCharPtr text(jsc_value_to_string(value.get()));
            c.outcome.text = text ? text.get() : "";
        } else {
            c.outcome.error = error.message();
        }
        c.outcome.answered = true;
    };
    if (kind == ScriptKind::Expression) {
        webkit_web_view_evaluate_javascript(view, script.c_str(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, done, call.ForCallback());
    } else {
        webkit_web_view_call_async_javascript_function(
            view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
            nullptr, done, call.ForCallback());
    }
    WaitUntil([&] { return call.state->outcome.answered; },
              {.onMainLoop = true, .patience = patience});
    return call.state->outcome;
}

std::optional<std::string> MainResourceBytes(WebKitWebView* view,
                                             std::chrono::milliseconds patience) {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    if (!resource) {
        return std::string();
    }
    struct Read {
        bool done = false;
        std::string bytes;
    };
    Shared<Read> read;
    webkit_web_resource_get_data(
        resource, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<Read>> owner;
            Read& r = Shared<Read>::FromCallback(data, owner);
            gsize length = 0;
            GErrorOut error;
            GCharPtr bytes(reinterpret_cast<gchar*>(webkit_web_resource_get_data_finish(
                WEBKIT_WEB_RESOURCE(source), result, &length, error)));
            if (bytes) {
                r.bytes.assign(bytes.get(), length);
            }
            r.done = true;
        },
        read.ForCallback());
    if (!WaitUntil([&] { return read.state->done; }, {.onMainLoop = true, .patience = patience})) {
        return std::nullopt;
    }
    return read.state->bytes;
}

} // namespace marrowbay::testing
