#pragma once

// Owners of what GLib calls back into an object: a signal handler and a main-loop source. Each
// ends its callback when it goes, so no callback reaches an object that is gone, and no owner
// disconnects or removes anything by hand.

#include "framework/gobject_ptr.h"

#include <glib-object.h>
#include <utility>

namespace marrowbay {

// Calls a member function with a signal's arguments (the emitting object first), the object as
// the handler's data: MemberCall<&CSplashWindow::OnOwnerDraw>::Call.
template <auto Method> struct MemberCall;
template <typename C, typename R, typename... Args, R (C::*Method)(Args...)>
struct MemberCall<Method> {
    static R Call(Args... args, gpointer self) { return (static_cast<C*>(self)->*Method)(args...); }
};

// One handler connected to one object's signal; disconnected when this goes or is reset. It
// keeps the object alive meanwhile, so disconnecting never touches an object already freed.
class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, gulong id)
        : instance_(id != 0 ? retain(G_OBJECT(instance)) : nullptr), id_(id) {}
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::move(other.instance_)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            reset();
            instance_ = std::move(other.instance_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~SignalConnection() { reset(); }

    void reset() {
        if (instance_ && g_signal_handler_is_connected(instance_.get(), id_)) {
            g_signal_handler_disconnect(instance_.get(), id_);
        }
        instance_.reset();
        id_ = 0;
    }
    explicit operator bool() const { return id_ != 0; }

  private:
    GObjectPtr<GObject> instance_;
    gulong id_ = 0;
};

// Connects Method of self to the instance's signal: Connect<&C::OnDraw>(widget, "draw", this).
template <auto Method, typename C>
SignalConnection Connect(gpointer instance, const char* signal, C* self, bool after = false) {
    const gulong id =
        g_signal_connect_data(instance, signal, G_CALLBACK(MemberCall<Method>::Call), self, nullptr,
                              after ? G_CONNECT_AFTER : static_cast<GConnectFlags>(0));
    return SignalConnection(instance, id);
}

template <auto Method, typename C>
SignalConnection ConnectAfter(gpointer instance, const char* signal, C* self) {
    return Connect<Method>(instance, signal, self, true);
}

// A source on the default main context (a timeout, an idle call); removed when this goes or is
// reset, unless it has already ended by itself.
class MainLoopSource {
  public:
    MainLoopSource() = default;
    explicit MainLoopSource(guint id) : id_(id) {}
    MainLoopSource(MainLoopSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    MainLoopSource& operator=(MainLoopSource&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~MainLoopSource() { reset(); }

    void reset() {
        // Ids are never used twice, so one found is still this source.
        if (id_ != 0) {
            if (GSource* source = g_main_context_find_source_by_id(nullptr, id_)) {
                g_source_destroy(source);
            }
        }
        id_ = 0;
    }
    explicit operator bool() const { return id_ != 0; }

  private:
    guint id_ = 0;
};

// Calls Method of self once, after the given time: CallOnceAfter<&C::OnTimer>(5000, this).
template <auto Method, typename C> MainLoopSource CallOnceAfter(guint milliseconds, C* self) {
    static constexpr auto call = [](gpointer data) -> gboolean {
        (static_cast<C*>(data)->*Method)();
        return G_SOURCE_REMOVE;
    };
    return MainLoopSource(g_timeout_add(milliseconds, call, self));
}

} // namespace marrowbay
