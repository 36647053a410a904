// SPDX-License-Identifier: MIT

#pragma once

// A game web view (the program's own, with the res scheme and the media bridge) in a shown GTK
// window, for tests that load stored addresses and run script in them. Script dialogs are
// swallowed, so that an alert of a level page never holds its script; a failed load shows the
// program's own short text in its place, as the program's view does. Waiting on the engine is
// bounded; once the engine has not answered, the test fails and every later wait returns at once.

#include "framework/gobject_ptr.h"
#include "tests/support/web_view.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <string_view>
#include <webkit2/webkit2.h>

namespace marrowbay::testing {

class GameViewFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs in every document from its start, before the page's own script.
    void AddDocumentStartScript(const char* source);
    // The address of a stored key in this program's file.
    std::string Address(std::string_view key) const;

    // Loads an address, or waits for a load the page started; true when it finished, false when
    // it failed.
    bool Load(const std::string& address);
    bool WaitForLoad();
    // Runs an async function body in the page; its result as text, nullopt (and a failure) on an
    // exception or when the engine does not answer.
    std::optional<std::string> Run(const char* body);
    // The bytes of the document the view shows.
    std::string MainResourceBytes();

    WebKitWebView* view() const { return view_; }
    bool hung() const { return hung_; }

  private:
    // Whether the engine answered; the first time it did not fails the test.
    bool Answered(bool answered);

    std::string program_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool hung_ = false;
};

} // namespace marrowbay::testing
