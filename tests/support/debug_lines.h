// SPDX-License-Identifier: MIT

#pragma once

// The program's debug lines (its "Marrowbay" log domain), noted from the making of this object to
// its end, for tests that check what the program says about a refusal or a failure. Header only:
// the unit tests, which link no other test support, use it too.

#include <glib.h>
#include <string>
#include <vector>

namespace marrowbay::testing {

class DebugLines {
  public:
    DebugLines()
        : handler_(g_log_set_handler(
              "Marrowbay", G_LOG_LEVEL_DEBUG,
              [](const gchar*, GLogLevelFlags, const gchar* message, gpointer lines) {
                  static_cast<std::vector<std::string>*>(lines)->emplace_back(message);
              },
              &lines_)) {}
    ~DebugLines() { g_log_remove_handler("Marrowbay", handler_); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    guint handler_;
};

} // namespace marrowbay::testing
