// SPDX-License-Identifier: MIT

#include "tests/support/loopback_server.h"

#include <gtest/gtest.h>

namespace marrowbay::testing {

LoopbackServer::LoopbackServer(Answer answer) : answer_(answer) {
    // Port 0 lets the system pick a free port; the address really bound comes back in effective,
    // from which port_ is read.
    auto address = adopt(g_inet_socket_address_new_from_string("127.0.0.1", 0));
    GSocketAddress* effective = nullptr;
    GErrorOut error;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(),
                                       G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
                                       &effective, error)) {
        ADD_FAILURE() << "no loopback server: " << error.message();
        return;
    }
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
    g_object_unref(effective);
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(OnIncoming), this);
    g_socket_service_start(service_.get());
}

LoopbackServer::~LoopbackServer() {
    g_socket_service_stop(service_.get());
    // The handler holds a plain pointer to this object, so it must be gone before the object is.
    g_signal_handlers_disconnect_by_data(service_.get(), this);
}

std::string LoopbackServer::Origin() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://" + Origin() + path;
}

gboolean LoopbackServer::OnIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                                    gpointer self) {
    auto* server = static_cast<LoopbackServer*>(self);
    // Counted before anything is sent or read, so a silent connection counts too.
    ++server->connections_;
    if (server->answer_ == Answer::SmallPage) {
        constexpr char kAnswer[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n"
                                   "Access-Control-Allow-Origin: *\r\n\r\n"
                                   "<html><title>outside</title><body>outside</body></html>";
        GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
        // The size less one leaves out the terminating zero byte. The answer states no length, so
        // closing the connection marks its end.
        g_output_stream_write_all(out, kAnswer, sizeof kAnswer - 1, nullptr, nullptr, nullptr);
    }
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
}

} // namespace marrowbay::testing
