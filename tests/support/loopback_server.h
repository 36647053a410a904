// SPDX-License-Identifier: MIT

#pragma once

// A server of the test's own on the loopback address (127.0.0.1, a free port), for tests that
// prove the program reaches nowhere: it counts every connection it accepts, one that never sends
// a byte included. It runs on the GLib main loop of the test.

#include "framework/gobject_ptr.h"

#include <gio/gio.h>
#include <string>

namespace marrowbay::testing {

class LoopbackServer {
  public:
    enum class Answer {
        Nothing,   // each connection is closed at once
        SmallPage, // each connection gets a small page that any origin may read, then is closed
    };
    explicit LoopbackServer(Answer answer);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "127.0.0.1:port", for pages that form their own addresses.
    std::string Origin() const;
    // "http://127.0.0.1:port" followed by the path.
    std::string Url(const std::string& path) const;
    // Connections accepted so far.
    int connections() const { return connections_; }

  private:
    static gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                               gpointer self);

    Answer answer_;
    GObjectPtr<GSocketService> service_{g_socket_service_new()};
    guint16 port_ = 0;
    int connections_ = 0;
};

} // namespace marrowbay::testing
