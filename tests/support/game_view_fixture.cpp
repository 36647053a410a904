// SPDX-License-Identifier: MIT

#include "tests/support/game_view_fixture.h"

#include "host/game_web_view.h"
#include "host/resource_address.h"

namespace marrowbay::testing {

void GameViewFixture::SetUpTestSuite() {
    gtk_init(nullptr, nullptr);
}

void GameViewFixture::SetUp() {
    program_ = ProgramFilePath().ValueOr("");
    ASSERT_FALSE(program_.empty());
    view_ = CreateGameWebView();
    g_signal_connect(view_, "script-dialog",
                     G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog*) { return TRUE; }),
                     nullptr);
    // A failed load shows what the program's view shows in its place.
    g_signal_connect(
        view_, "load-failed",
        G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent, char* uri, GError* error) -> gboolean {
            return ShowLoadErrorPage(view, uri ? uri : "", error) ? TRUE : FALSE;
        }),
        nullptr);
    window_ = ShowInWindow(view_, 900, 700);
}

void GameViewFixture::TearDown() {
    // A hung web process is left to the session's end; its view is not waited on.
    if (window_ && !hung_) {
        gtk_widget_destroy(window_);
    }
}

void GameViewFixture::AddDocumentStartScript(const char* source) {
    testing::AddDocumentStartScript(view_, source);
}

std::string GameViewFixture::Address(std::string_view key) const {
    return FormResourceAddress(program_, key);
}

bool GameViewFixture::Load(const std::string& address) {
    webkit_web_view_load_uri(view_, address.c_str());
    return WaitForLoad();
}

bool GameViewFixture::WaitForLoad() {
    if (hung_) {
        return false;
    }
    // Only Never means the engine is silent; a failed load returns false without marking the view
    // as hung.
    const LoadEnd end = testing::WaitForLoad(view_);
    Answered(end != LoadEnd::Never);
    return end == LoadEnd::Finished;
}

std::optional<std::string> GameViewFixture::Run(const char* body) {
    if (hung_) {
        return std::nullopt;
    }
    const ScriptOutcome outcome = RunInPage(view_, body, ScriptKind::FunctionBody);
    if (Answered(outcome.answered)) {
        EXPECT_TRUE(outcome.text.has_value()) << outcome.error << "\nin: " << body;
    }
    return outcome.text;
}

std::string GameViewFixture::MainResourceBytes() {
    if (hung_) {
        return {};
    }
    const auto bytes = testing::MainResourceBytes(view_);
    Answered(bytes.has_value());
    return bytes.value_or("");
}

bool GameViewFixture::Answered(bool answered) {
    if (!answered && !hung_) {
        hung_ = true;
        ADD_FAILURE() << "the engine did not answer within " << kPatience.count() / 1000 << " s";
    }
    return answered;
}

} // namespace marrowbay::testing
