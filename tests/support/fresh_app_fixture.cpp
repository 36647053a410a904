// SPDX-License-Identifier: MIT

#include "tests/support/fresh_app_fixture.h"

#include <cstdlib>
#include <string_view>

namespace marrowbay::testing {

namespace fs = std::filesystem;

void FreshAppFixture::SetUp() {
    ASSERT_TRUE(InitDisplay());
    // A game lost while a case looks at files or dialogs would end in an alert over them.
    HoldGamePagesStill();
    // Every case gets folders of its own, under the run's private temporary folder.
    const char* runTmp = std::getenv("MARROWBAY_TEST_TMP");
    const fs::path base = runTmp ? fs::path(runTmp) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = base / info->test_suite_name() / info->name();
    // Files left by an earlier run of the same case would otherwise still be here.
    fs::remove_all(folder_);
    fs::create_directories(Files());
    fs::create_directories(Config());
}

void FreshAppFixture::TearDown() {
    if (app_) {
        if (app_->GetMainWnd() != nullptr) {
            app_->OnAppExit();
            WaitUntil([&] { return app_->GetMainWnd() == nullptr; }, kOnMainLoop);
        }
        app_->ExitInstance();
        app_->CloseAllDocuments();
        PumpPending();
        app_.reset();
    }
}

bool FreshAppFixture::StartExactly(const std::vector<std::string>& arguments) {
    app_ = std::make_unique<CMarrowbayApp>();
    app_->SetProfileFolder(Config());
    std::vector<std::string> argv{"marrowbay"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    app_->SetCommandLine(static_cast<int>(pointers.size()), pointers.data());
    if (!app_->InitInstance()) {
        return false;
    }
    WebKitWebView* web = HtmlViewOf(*Frame())->GetWebView();
    g_signal_connect(web, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         auto* test = static_cast<FreshAppFixture*>(self);
                         if (event == WEBKIT_LOAD_STARTED) {
                             ++test->loadsStarted_;
                         } else if (event == WEBKIT_LOAD_FINISHED) {
                             ++test->loadsFinished_;
                         }
                     }),
                     this);
    // The first page was asked for during start-up, before anything could report its load.
    if (!WaitUntil(
            [&] {
                return gtk_widget_get_mapped(Frame()->GetSafeHwnd()) && loadsFinished_ >= 1 &&
                       !webkit_web_view_is_loading(web);
            },
            kOnMainLoop)) {
        return false;
    }
    loadsStarted_ = loadsFinished_ = 0;
    window_ = XWindowOf(Frame()->GetSafeHwnd());
    return window_ != 0;
}

bool FreshAppFixture::PressWithDialogs(const std::string& key, DialogScript& script) {
    if (!TypeKeysX11(window_, {key})) {
        return false;
    }
    return WaitUntil([&] { return script.Done(); }, kOnMainLoop);
}

bool FreshAppFixture::PageRestarted() {
    WaitUntil([&] { return loadsStarted_ > 0 && loadsFinished_ >= loadsStarted_; }, kOnMainLoop);
    return loadsStarted_ == 1 && loadsFinished_ == 1 &&
           std::string_view(webkit_web_view_get_uri(HtmlViewOf(*Frame())->GetWebView()))
               .ends_with("/130");
}

bool FreshAppFixture::PageUntouched() {
    WebKitWebView* web = HtmlViewOf(*Frame())->GetWebView();
    // Read before Settle, which handles events and could let a requested load move on.
    const bool requested = webkit_web_view_is_loading(web);
    Settle();
    return !requested && loadsStarted_ == 0;
}

} // namespace marrowbay::testing
