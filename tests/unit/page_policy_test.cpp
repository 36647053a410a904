// SPDX-License-Identifier: MIT

#include "host/page_policy.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay {
namespace {

struct NavigationCase {
    std::string address;
    bool allowed;
};

TEST(MayNavigateTo, OnlyThisProgramsOwnResAddresses) {
    // The space in the path lets the table show that "%20" and a raw space both count as the same
    // file.
    const std::string program = "/home/ann/my games/marrowbay";
    const NavigationCase cases[] = {
        {"res:///home/ann/my%20games/marrowbay/130", true},
        {"res:///home/ann/my%20games/marrowbay/Index.html", true},
        {"RES:///home/ann/my%20games/marrowbay/Welcome.html#top", true},
        {"res:///home/ann/my%20games/marrowbay/Nothing.html", true}, // answered as not found
        {"res:///home/ann/my games/marrowbay/Dogr", true},
        {"res:///home/ann/my%20games/marrowbay/", false},
        {"res:///home/ann/my%20games/marrowbay", false},
        {"res:///home/ann/my%20games/marrowbay2/130", false},
        {"res:///home/ann/my%20games/marrowbay/sub/130", false},
        {"res:///usr/games/marrowbay/130", false},
        {"res:///home/ann/my%20games/marrowbay%00/130", false},
        {"res:///home/ann/my%2", false},
        {"http://127.0.0.1/", false},
        {"https://www.marrowbay.example/", false},
        {"file:///home/ann/my%20games/marrowbay/130", false},
        {"data:text/html,<p>x</p>", false},
        {"about:blank", false},
        {"javascript:alert(1)", false},
        {"blob:res:///x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayNavigateTo(c.address, program), c.allowed) << c.address;
    }
}

TEST(MayNavigateTo, NothingWithoutTheProgramsPath) {
    // Before its last slash this address has an empty file part, which would equal the empty
    // program path if the two were simply compared.
    EXPECT_FALSE(MayNavigateTo("res:///130", ""));
    EXPECT_FALSE(MayNavigateTo("res:////130", ""));
}

} // namespace
} // namespace marrowbay
