// SPDX-License-Identifier: MIT

#pragma once

// Owners of what GLib calls back into an object: a signal handler and a main-loop source. Each
// ends its callback when it goes, so no callback reaches an object that is gone, and no owner
// disconnects or removes anything by hand.

#include "framework/gobject_ptr.h"

#include <glib-object.h>
#include <type_traits>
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
                              after ? G_CONNECT_AFTER : G_CONNECT_DEFAULT);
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
    // Called from the source's own last call, which ends it: nothing is left to remove, and the
    // owner may start another.
    void forget() { id_ = 0; }
    explicit operator bool() const { return id_ != 0; }

  private:
    guint id_ = 0;
};

// A source's call of Method of self: once when Method returns nothing, again while it returns
// true.
template <auto Method, typename C> gboolean CallMember(gpointer self) {
    C& object = *static_cast<C*>(self);
    if constexpr (std::is_void_v<std::invoke_result_t<decltype(Method), C&>>) {
        (object.*Method)();
        return G_SOURCE_REMOVE;
    } else {
        return (object.*Method)() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
}

// Calls Method of self once, after the given time: CallOnceAfter<&C::OnTimer>(5000, this).
template <auto Method, typename C> MainLoopSource CallOnceAfter(guint milliseconds, C* self) {
    static_assert(std::is_void_v<std::invoke_result_t<decltype(Method), C&>>,
                  "a call once answers nothing");
    return MainLoopSource(g_timeout_add(milliseconds, CallMember<Method, C>, self));
}

// Calls Method of self when the main loop has nothing more urgent to do:
// CallWhenIdle<&C::OnIdle>(this), or at another priority.
template <auto Method, typename C>
MainLoopSource CallWhenIdle(C* self, gint priority = G_PRIORITY_DEFAULT_IDLE) {
    return MainLoopSource(g_idle_add_full(priority, CallMember<Method, C>, self, nullptr));
}

} // namespace marrowbay
