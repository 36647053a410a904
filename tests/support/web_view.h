// SPDX-License-Identifier: MIT

#pragma once

// The web-view harness: a WebKitWebView driven from a test on the GLib main loop. Every wait runs
// the loop until its condition holds, with a generous limit that only a hung engine reaches. Used
// for the test's own views (GamePage, GameViewFixture) and for the program's view alike.

#include "tests/support/process.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace marrowbay::testing {

// Runs whatever is pending now, without waiting.
void PumpPending();
// Runs the main loop for a while, so that what is due happens.
void PumpFor(std::chrono::milliseconds time);

// Puts the view into a new top-level window of this size and shows it; the window, which GTK's
// list of top levels owns until it is destroyed.
GtkWidget* ShowInWindow(WebKitWebView* view, int width, int height);
// Runs in every document from its start, before the page's own script.
void AddDocumentStartScript(WebKitWebView* view, const char* source);

// Waits for the load the view is on to end.
enum class LoadEnd { Finished, Failed, Never };
LoadEnd WaitForLoad(WebKitWebView* view, std::chrono::milliseconds patience = kPatience);

struct ScriptOutcome {
    bool answered = false;           // false: the engine did not answer in time
    std::optional<std::string> text; // the result as text; nullopt on an exception
    std::string error;               // the exception's message
};
enum class ScriptKind {
    Expression,   // a script whose last value is the result
    FunctionBody, // the body of an async function whose return value is the result
};
// Runs the script in the page. A number comes back as "42", true as "true", an array as its items
// joined by commas.
ScriptOutcome RunInPage(WebKitWebView* view, const std::string& script, ScriptKind kind,
                        std::chrono::milliseconds patience = kPatience);

// The bytes of the document the view shows; nullopt when the engine did not answer.
std::optional<std::string> MainResourceBytes(WebKitWebView* view,
                                             std::chrono::milliseconds patience = kPatience);

} // namespace marrowbay::testing
