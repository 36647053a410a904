// Quick changes of the one sound element's source, as a player's key presses make them, with real
// playback: the engine must keep answering the page and must still leave it.

#include "framework/gobject_ptr.h"
#include "host/game_web_view.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay {
namespace {

// Bound on waiting for the engine: only there to end a hung engine, never a measurement.
constexpr guint kPatienceSeconds = 30;

class SoundSwitchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

    void SetUp() override {
        program_ = ProgramFilePath().value_or("");
        ASSERT_FALSE(program_.empty());
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window_), 900, 700);
        view_ = CreateGameWebView();
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        g_signal_connect(view_, "script-dialog",
                         G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog*) { return TRUE; }),
                         nullptr);
        WebKitUserScript* script = webkit_user_script_new(
            "Math.random = function () { return 0.5; };", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_),
                                               script);
        webkit_user_script_unref(script);
        gtk_widget_show_all(window_);
    }

    void TearDown() override {
        // A hung web process is left to the session's end; its view is not waited on.
        if (window_ && !hung_) {
            gtk_widget_destroy(window_);
        }
    }

    std::string Address(std::string_view key) const { return FormResourceAddress(program_, key); }

    // Starts loading an address and waits until the engine has finished or failed it.
    bool Load(const std::string& address) {
        struct Wait {
            GMainLoop* loop;
            bool ok = false;
            bool done = false;
        } wait{loop_.get()};
        const gulong changed = g_signal_connect(
            view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, Wait* w) {
                if (event == WEBKIT_LOAD_FINISHED && !w->done) {
                    w->ok = true;
                    w->done = true;
                    g_main_loop_quit(w->loop);
                }
            }),
            &wait);
        const gulong failed = g_signal_connect(
            view_, "load-failed",
            G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char*, GError*, Wait* w) {
                w->done = true;
                g_main_loop_quit(w->loop);
                return FALSE;
            }),
            &wait);
        webkit_web_view_load_uri(view_, address.c_str());
        RunUntil([&] { return wait.done; });
        g_signal_handler_disconnect(view_, changed);
        g_signal_handler_disconnect(view_, failed);
        return wait.ok;
    }

    // Runs an async function body in the page; nullopt on an exception or when the engine does
    // not answer.
    std::optional<std::string> Run(const char* body) {
        struct Call {
            GMainLoop* loop;
            std::optional<std::string> result;
            bool done = false;
        };
        // Kept to the end of the program: a hung engine may still answer after the test gave up.
        static std::vector<std::unique_ptr<Call>> calls;
        Call* call =
            calls.emplace_back(std::make_unique<Call>(Call{loop_.get(), std::nullopt, false}))
                .get();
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
                }
                c->done = true;
                g_main_loop_quit(c->loop);
            },
            call);
        RunUntil([&] { return call->done; });
        return call->result;
    }

    template <typename Done> void RunUntil(Done done) {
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
        while (!done() && !limit.expired) {
            g_main_loop_run(loop_.get());
        }
        if (limit.expired) {
            hung_ = true;
            ADD_FAILURE() << "the engine did not answer within " << kPatienceSeconds << " s";
        } else {
            g_source_remove(timer);
        }
    }

    std::string program_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool hung_ = false;
    OwnedPtr<GMainLoop, g_main_loop_unref> loop_{g_main_loop_new(nullptr, FALSE)};
};

TEST_F(SoundSwitchTest, QuickChangesOfTheSoundKeepThePageAnswering) {
    ASSERT_TRUE(Load(Address("130")));
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        // Each source replaced after none to a few frames, as quick key presses would.
        const names = ['Eat2.wav', 'Take2.wav', 'S1.wav'];
        for (let i = 0; i < 200; ++i) {
            sound.src = names[i % names.length];
            await new Promise(resolve => setTimeout(resolve, 4 * (i % 7)));
        }
        const playing = new Promise(resolve => sound.addEventListener('playing', resolve, {once: true}));
        sound.src = 'Eat2.wav';
        await playing;
        const want = new URL('Eat2.wav', document.baseURI).href;
        return [sound.paused, sound.src === want, sound.currentSrc !== ''].join();
    )js"),
              "false,true,true");
    EXPECT_EQ(Run("return 'answers';"), "answers");
}

TEST_F(SoundSwitchTest, APageIsLeftWhileItsFirstSoundIsStarting) {
    for (int round = 0; round < 10 && !hung_; ++round) {
        ASSERT_TRUE(Load(Address("130"))) << "round " << round;
        // The page has just given its element the music; leave at once.
        ASSERT_TRUE(Load(Address("Level2.html"))) << "round " << round;
        EXPECT_EQ(Run("document.all.sound.src = 'Eat2.wav'; return 'answers';"), "answers")
            << "round " << round;
    }
}

} // namespace
} // namespace marrowbay
