// SPDX-License-Identifier: MIT
// The owners of GLib callbacks: a handler runs while its connection lives and never after it goes
// (reset, destroyed or moved from); a source runs unless its owner went first, and an owner may
// outlive a source that ended by itself.

#include "framework/glib_callbacks.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace marrowbay {
namespace {

struct Listener {
    int calls = 0;
    std::string order;
    void OnCancelled(GCancellable*) { ++calls; }
    void OnTimer() { ++calls; }
    void OnCancelledFirst(GCancellable*) { order += "first "; }
    void OnCancelledAfter(GCancellable*) { order += "after "; }
    // A handler's answer and the signal's own arguments reach the emitter and the member.
    gint OnLocalOptions(GApplication*, GVariantDict* options) {
        ++calls;
        return g_variant_dict_contains(options, "level") ? 7 : 3;
    }
    // Runs again until the third call.
    bool OnIdle() { return ++calls < 3; }
};

// Cancels a fresh cancellable, whose "cancelled" signal then runs what is connected to it.
void Cancel(GCancellable* cancellable) {
    g_cancellable_cancel(cancellable);
    g_cancellable_reset(cancellable);
}

TEST(SignalConnection, CallsTheMemberWhileItLives) {
    const auto cancellable = adopt(g_cancellable_new());
    Listener listener;
    const struct {
        const char* what;
        int callsAfterEnd;
    } cases[] = {{"destroyed", 1}, {"reset", 1}, {"moved into another that lives", 2}};
    for (const auto& c : cases) {
        listener.calls = 0;
        std::optional<SignalConnection> kept;
        {
            SignalConnection connection =
                Connect<&Listener::OnCancelled>(cancellable.get(), "cancelled", &listener);
            ASSERT_TRUE(connection) << c.what;
            Cancel(cancellable.get());
            EXPECT_EQ(listener.calls, 1) << c.what;
            if (c.callsAfterEnd == 2) {
                kept.emplace(std::move(connection));
            } else if (std::string_view(c.what) == "reset") {
                connection.reset();
                EXPECT_FALSE(connection);
            }
        }
        Cancel(cancellable.get());
        EXPECT_EQ(listener.calls, c.callsAfterEnd) << c.what;
    }
}

TEST(SignalConnection, KeepsItsObjectUntilItGoes) {
    GCancellable* cancellable = g_cancellable_new();
    Listener listener;
    auto connection = Connect<&Listener::OnCancelled>(cancellable, "cancelled", &listener);
    // The caller's reference goes; the connection's keeps the object for its disconnection.
    g_object_unref(cancellable);
    Cancel(cancellable);
    EXPECT_EQ(listener.calls, 1);
    connection.reset();
}

TEST(SignalConnection, PassesArgumentsAndAnswers) {
    const auto application = adopt(g_application_new(nullptr, G_APPLICATION_DEFAULT_FLAGS));
    Listener listener;
    const auto connection =
        Connect<&Listener::OnLocalOptions>(application.get(), "handle-local-options", &listener);
    for (const bool withLevel : {false, true}) {
        GVariantDict* options = g_variant_dict_new(nullptr);
        if (withLevel) {
            g_variant_dict_insert(options, "level", "i", 2);
        }
        gint answer = -1;
        g_signal_emit_by_name(application.get(), "handle-local-options", options, &answer);
        g_variant_dict_unref(options);
        EXPECT_EQ(answer, withLevel ? 7 : 3);
    }
    EXPECT_EQ(listener.calls, 2);
}

TEST(SignalConnection, AfterRunsBehindTheOthers) {
    const auto cancellable = adopt(g_cancellable_new());
    Listener listener;
    const auto after =
        ConnectAfter<&Listener::OnCancelledAfter>(cancellable.get(), "cancelled", &listener);
    const auto first =
        Connect<&Listener::OnCancelledFirst>(cancellable.get(), "cancelled", &listener);
    Cancel(cancellable.get());
    EXPECT_EQ(listener.order, "first after ");
}

bool RunMainLoopFor(guint milliseconds) {
    bool done = false;
    g_timeout_add(
        milliseconds,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &done);
    while (!done) {
        g_main_context_iteration(nullptr, TRUE);
    }
    return done;
}

TEST(MainLoopSource, RunsOnceUnlessItsOwnerWentFirst) {
    // A removal of a source that is gone would be a critical: it fails the test.
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    Listener listener;
    {
        MainLoopSource source = CallOnceAfter<&Listener::OnTimer>(1, &listener);
        ASSERT_TRUE(RunMainLoopFor(50));
        EXPECT_EQ(listener.calls, 1);
        // Ended by itself: its owner going now removes nothing and complains of nothing.
    }
    {
        MainLoopSource source = CallOnceAfter<&Listener::OnTimer>(1, &listener);
        MainLoopSource moved = std::move(source);
        moved.reset();
        EXPECT_FALSE(moved);
    }
    ASSERT_TRUE(RunMainLoopFor(50));
    EXPECT_EQ(listener.calls, 1);
}

TEST(MainLoopSource, IdleCallRepeatsWhileItAsks) {
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    const struct {
        const char* what;
        bool resetAfterFirst;
        int calls;
    } cases[] = {{"left to end by itself", false, 3}, {"reset by its owner", true, 1}};
    for (const auto& c : cases) {
        Listener listener;
        MainLoopSource source = CallWhenIdle<&Listener::OnIdle>(&listener, G_PRIORITY_HIGH_IDLE);
        while (listener.calls == 0) {
            g_main_context_iteration(nullptr, TRUE);
        }
        if (c.resetAfterFirst) {
            source.reset();
        }
        ASSERT_TRUE(RunMainLoopFor(50)) << c.what;
        EXPECT_EQ(listener.calls, c.calls) << c.what;
        source.forget();
        EXPECT_FALSE(source) << c.what;
    }
}

} // namespace
} // namespace marrowbay
