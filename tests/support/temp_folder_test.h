// SPDX-License-Identifier: MIT

#pragma once

// The base of a suite whose tests each get a fresh folder of their own, removed afterwards.
// Header only: the unit tests, which link no other test support, use it too.

#include "framework/gobject_ptr.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <system_error>

namespace marrowbay::testing {

class TempFolderTest : public ::testing::Test {
  protected:
    // pattern: the folder's name in the system's temporary folder, ending in XXXXXX.
    explicit TempFolderTest(const char* pattern) : pattern_(pattern) {}

    void SetUp() override {
        GErrorOut error;
        GCharPtr made(g_dir_make_tmp(pattern_, error));
        ASSERT_TRUE(made) << error.message();
        folder_ = made.get();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;

  private:
    const char* pattern_;
};

} // namespace marrowbay::testing
