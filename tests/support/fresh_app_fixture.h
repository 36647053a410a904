// SPDX-License-Identifier: MIT

#pragma once

// The base of a suite whose every case starts the program's application object anew, inside the
// test's own process: folders of its own for files and settings, the game page loaded and held
// still, and the page's loads counted. (AppFixture, in app_session.h, starts one for a suite.)

#include "framework/doc_template.h"
#include "shell/marrowbay_app.h"
#include "tests/support/app_session.h"
#include "tests/support/dialog_script.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace marrowbay::testing {

class FreshAppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Files() const { return folder_ / "files"; }
    std::filesystem::path Config() const { return folder_ / "config"; }
    std::filesystem::path File(const std::string& name) const { return Files() / name; }
    std::filesystem::path Ini() const {
        return Config() / "Local AppWizard-Generated Applications" / "Marrowbay.ini";
    }

    // The application as the program starts it, without the splash screen (which would take
    // the first key for itself), the game page loaded.
    bool Start(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv{"-Embedding"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return StartExactly(argv);
    }
    // With these arguments only.
    bool StartExactly(const std::vector<std::string>& arguments);

    CFrameWnd* Frame() const { return app_->GetMainWnd(); }
    CDocument* Document() const { return app_->GetFirstDocTemplate()->GetDocument(); }
    std::vector<std::string> Recent() const {
        return app_->GetProfile()->RecentFileList()->Entries();
    }

    // A real key press on the main window, then the program runs until the script is through.
    bool PressWithDialogs(const std::string& key, DialogScript& script);

    // Whether the view reloaded the game page: a load started and finished, at the first page.
    bool PageRestarted();
    // No load since the last look. The view's request marks the engine as loading at once, before
    // the engine reports the load's start.
    bool PageUntouched();
    void ForgetLoads() { loadsStarted_ = loadsFinished_ = 0; }

    std::string Caption() const { return gtk_window_get_title(Frame()->GetWindow()); }

    std::filesystem::path folder_;
    std::unique_ptr<CMarrowbayApp> app_;
    unsigned long window_ = 0;
    int loadsStarted_ = 0;
    int loadsFinished_ = 0;
};

} // namespace marrowbay::testing
