/*
 * Drives a real web view in a window and turns the engine's asynchronous answers into blocking
 * calls for tests. A waiting method gives its callback a state holding a done flag, then runs the
 * shared loop_ in RunUntil until that flag is set. SetUp must come first, since the other methods
 * use the view_ it makes, and start scripts must be added before the load they are meant for. A
 * wait that runs out sets hung_, after which later waits end at once.
 */
#include "tests/pages/support/game_view_fixture.h"

#include "host/game_web_view.h"
#include "host/resource_address.h"

#include <memory>
#include <vector>

namespace marrowbay::testing {

namespace {

// Bound on waiting for the engine: only there to end a hung engine, never a measurement.
constexpr guint kPatienceSeconds = 30;

// The state of one asynchronous call. Kept to the end of the program: a hung engine may still
// answer after the test gave up on it.
template <typename T> T& KeptForLateAnswers(GMainLoop* loop) {
    // One list per type T. The elements are held by pointer so that the address given to a
    // callback stays valid when the vector grows.
    static std::vector<std::unique_ptr<T>> kept;
    T& state = *kept.emplace_back(std::make_unique<T>());
    state.loop = loop;
    return state;
}

} // namespace

void GameViewFixture::SetUpTestSuite() {
    gtk_init(nullptr, nullptr);
}

void GameViewFixture::SetUp() {
    program_ = ProgramFilePath().value_or("");
    ASSERT_FALSE(program_.empty());
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 900, 700);
    view_ = CreateGameWebView();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // TRUE counts the dialog as handled, so an alert from the page neither shows nor holds up its
    // script.
    g_signal_connect(view_, "script-dialog",
                     G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog*) { return TRUE; }),
                     nullptr);
    gtk_widget_show_all(window_);
}

void GameViewFixture::TearDown() {
    // A hung web process is left to the session's end; its view is not waited on.
    if (window_ && !hung_) {
        gtk_widget_destroy(window_);
    }
}

void GameViewFixture::AddDocumentStartScript(const char* source) {
    WebKitUserScript* script =
        webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_), script);
    webkit_user_script_unref(script);
}

std::string GameViewFixture::Address(std::string_view key) const {
    return FormResourceAddress(program_, key);
}

bool GameViewFixture::Load(const std::string& address) {
    webkit_web_view_load_uri(view_, address.c_str());
    // The handlers can be attached after the request because the load's end is delivered by the
    // main loop, which has not run since.
    return WaitForLoad();
}

bool GameViewFixture::WaitForLoad() {
    struct Wait {
        GMainLoop* loop;
        bool ok = false;
        bool done = false;
    } wait{loop_.get()};
    const gulong changed = g_signal_connect(
        view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, Wait* w) {
            // A failed load also ends with a finished event. The done flag set by the failure hook
            // keeps that from turning ok to true.
            if (event == WEBKIT_LOAD_FINISHED && !w->done) {
                w->ok = true;
                w->done = true;
                g_main_loop_quit(w->loop);
            }
        }),
        &wait);
    // A failure is seen before any handler of the view's, which may show a page of its own instead.
    struct Failure {
        WebKitWebView* view;
        Wait* wait;
    } failure{view_, &wait};
    const guint failedSignal = g_signal_lookup("load-failed", WEBKIT_TYPE_WEB_VIEW);
    const gulong failed = g_signal_add_emission_hook(
        failedSignal, 0,
        +[](GSignalInvocationHint*, guint count, const GValue* params, gpointer data) -> gboolean {
            auto* f = static_cast<Failure*>(data);
            // An emission hook sees this signal from every web view, so the sender has to be
            // compared.
            if (count > 0 && g_value_get_object(&params[0]) == f->view && !f->wait->done) {
                f->wait->done = true;
                g_main_loop_quit(f->wait->loop);
            }
            return TRUE;
        },
        &failure, nullptr);
    RunUntil([&] { return wait.done; });
    // Both watchers point at locals of this call and must be gone before it returns, after a
    // timeout too.
    g_signal_handler_disconnect(view_, changed);
    g_signal_remove_emission_hook(failedSignal, failed);
    return wait.ok;
}

// The body runs as an async function, so it may await, and only what it returns comes back, as
// text: "return 1 + 1;" gives "2". A script error or a missing answer fails the test and gives
// nullopt.
std::optional<std::string> GameViewFixture::Run(const char* body) {
    struct Call {
        GMainLoop* loop = nullptr;
        std::optional<std::string> result;
        std::string error;
        bool done = false;
    };
    Call& call = KeptForLateAnswers<Call>(loop_.get());
    webkit_web_view_call_async_javascript_function(
        view_, body, -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* c = static_cast<Call*>(data);
            GErrorOut error;
            auto value = adopt(webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), result, error));
            if (value) {
                GCharPtr text(jsc_value_to_string(value.get()));
                c->result = text ? text.get() : "";
            } else {
                c->error = error.message();
            }
            c->done = true;
            g_main_loop_quit(c->loop);
        },
        &call);
    RunUntil([&] { return call.done; });
    EXPECT_TRUE(call.result.has_value()) << call.error << "\nin: " << body;
    return call.result;
}

std::string GameViewFixture::MainResourceBytes() {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
    if (!resource) {
        return {};
    }
    struct Read {
        GMainLoop* loop = nullptr;
        std::string bytes;
        bool done = false;
    };
    Read& read = KeptForLateAnswers<Read>(loop_.get());
    webkit_web_resource_get_data(
        resource, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* r = static_cast<Read*>(data);
            gsize length = 0;
            GErrorOut error;
            GCharPtr bytes(reinterpret_cast<gchar*>(webkit_web_resource_get_data_finish(
                WEBKIT_WEB_RESOURCE(source), result, &length, error)));
            if (bytes) {
                // Copied by length, since the data may hold zero bytes.
                r->bytes.assign(bytes.get(), length);
            }
            r->done = true;
            g_main_loop_quit(r->loop);
        },
        &read);
    RunUntil([&] { return read.done; });
    return read.bytes;
}

template <typename Done> void GameViewFixture::RunUntil(Done done) {
    // One hang costs a single wait of 30 s, not one for each later call.
    if (hung_) {
        return;
    }
    struct Limit {
        GMainLoop* loop;
        bool expired;
    } limit{loop_.get(), false};
    const guint timer = g_timeout_add_seconds(
        kPatienceSeconds,
        +[](gpointer data) {
            auto* l = static_cast<Limit*>(data);
            l->expired = true;
            g_main_loop_quit(l->loop);
            return G_SOURCE_REMOVE;
        },
        &limit);
    // The flag decides, not the loop's return: an answer already in needs no run, and a quit meant
    // for something else just goes round again.
    while (!done() && !limit.expired) {
        g_main_loop_run(loop_.get());
    }
    if (limit.expired) {
        hung_ = true;
        ADD_FAILURE() << "the engine did not answer within " << kPatienceSeconds << " s";
    } else {
        // An expired timer has already removed itself; only one still pending may be removed here.
        g_source_remove(timer);
    }
}

} // namespace marrowbay::testing
