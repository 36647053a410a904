// SPDX-License-Identifier: MIT
// What the program puts right first thing: relative XDG folders dropped, the soft open-file limit
// raised, closed standard descriptors reopened (the real program started so: window tests).

#include "framework/process_start.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace marrowbay {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ProcessStart, RelativeXdgFoldersAreDropped) {
    const struct {
        const char* name;
        const char* value;
        std::optional<std::string> after;
    } cases[] = {
        {"XDG_CONFIG_HOME", "config", std::nullopt},
        {"XDG_CONFIG_HOME", "./config", std::nullopt},
        {"XDG_CONFIG_HOME", "", std::nullopt},
        {"XDG_CONFIG_HOME", "/home/u/.config", "/home/u/.config"},
        {"XDG_DATA_HOME", "~/.local/share", std::nullopt},
        {"XDG_CACHE_HOME", "cache", std::nullopt},
        {"XDG_STATE_HOME", "state", std::nullopt},
        {"XDG_RUNTIME_DIR", "run/user/1000", std::nullopt},
        {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        {"XDG_DATA_DIRS", "/usr/local/share:share:/usr/share", "/usr/local/share:/usr/share"},
        {"XDG_DATA_DIRS", "::/usr/share:", "/usr/share"},
        {"XDG_CONFIG_DIRS", "etc/xdg:relative", std::nullopt},
        {"XDG_CONFIG_DIRS", "/etc/xdg", "/etc/xdg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const auto before = Variable(c.name);
        ASSERT_EQ(setenv(c.name, c.value, 1), 0);
        DropRelativeXdgFolders();
        EXPECT_EQ(Variable(c.name), c.after);
        if (before) {
            setenv(c.name, before->c_str(), 1);
        } else {
            unsetenv(c.name);
        }
    }
}

TEST(ProcessStart, SoftOpenFileLimitIsRaisedToTheHardOne) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    RaiseOpenFileLimit();
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
} // namespace marrowbay
