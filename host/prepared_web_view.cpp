#include "host/prepared_web_view.h"

#include "host/game_web_view.h"

#include <utility>

namespace marrowbay {

namespace {

PreparedGameWebView* waiting = nullptr;

} // namespace

PreparedGameWebView::PreparedGameWebView(const std::string& address)
    : view_(adoptSink(CreateGameWebView())) {
    // The load starts the web process now; its answers wait for the main loop, by when the view
    // is in its window.
    webkit_web_view_load_uri(view_.get(), address.c_str());
    waiting = this;
}

PreparedGameWebView::~PreparedGameWebView() {
    if (waiting == this) {
        waiting = nullptr;
    }
    // A view nobody took goes now, and its web process with it.
}

GObjectPtr<WebKitWebView> TakePreparedGameWebView() {
    if (waiting == nullptr) {
        return nullptr;
    }
    PreparedGameWebView* prepared = std::exchange(waiting, nullptr);
    return std::move(prepared->view_);
}

} // namespace marrowbay
