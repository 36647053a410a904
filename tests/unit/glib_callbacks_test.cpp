// The owners of GLib callbacks: a handler runs while its connection lives and never after it goes
// (reset, destroyed or moved from); a source runs unless its owner went first, and an owner may
// outlive a source that ended by itself.

#include "framework/glib_callbacks.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <optional>

namespace marrowbay {
namespace {

struct Listener {
    int calls = 0;
    void OnCancelled(GCancellable*) { ++calls; }
    void OnTimer() { ++calls; }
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

} // namespace
} // namespace marrowbay
