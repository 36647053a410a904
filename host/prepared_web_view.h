#pragma once

// The game web view made at the very start of the program, its first page already loading: the
// engine's web process starts, enters its sandbox and loads the page while the shell builds its
// window, instead of after it. The game's view takes it in place of a new one.

#include "framework/gobject_ptr.h"

#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay {

// While it lives, the one prepared view waits here for the game's view to take it; a view nobody
// took (the program ends before its window is made) goes with this object. One at a time.
class PreparedGameWebView {
  public:
    // A game web view (CreateGameWebView) loading address.
    explicit PreparedGameWebView(const std::string& address);
    ~PreparedGameWebView();
    PreparedGameWebView(const PreparedGameWebView&) = delete;
    PreparedGameWebView& operator=(const PreparedGameWebView&) = delete;

  private:
    friend GObjectPtr<WebKitWebView> TakePreparedGameWebView();
    GObjectPtr<WebKitWebView> view_;
};

// The prepared view, once; nullptr when there is none (any more), and the caller makes its own.
GObjectPtr<WebKitWebView> TakePreparedGameWebView();

} // namespace marrowbay
