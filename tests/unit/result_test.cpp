// SPDX-License-Identifier: MIT

#include "framework/result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace marrowbay {
namespace {

Result<int> Parse(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return Error{"not a number: '" + text + "'", EINVAL};
    }
    return std::stoi(text);
}

// Two steps through TRY: the first failure ends the call, the later step does not run.
Result<int> Sum(const std::string& a, const std::string& b, int& steps) {
    const int first = TRY(Parse(a));
    ++steps;
    const int second = TRY(Parse(b));
    ++steps;
    return first + second;
}

Result<> Check(bool pass) {
    if (!pass) {
        return Error{"refused"};
    }
    return {};
}

Result<> CheckTwice(bool first, bool second, int& steps) {
    TRY(Check(first));
    ++steps;
    TRY(Check(second));
    ++steps;
    return {};
}

TEST(Try, PassesTheValueOnOrReturnsTheFirstError) {
    const struct {
        const char* a;
        const char* b;
        int steps;
        const char* error; // nullptr: the sum comes back
    } cases[] = {
        {"2", "40", 2, nullptr},
        {"x", "40", 0, "not a number: 'x'"},
        {"2", "", 1, "not a number: ''"},
    };
    for (const auto& c : cases) {
        int steps = 0;
        const auto sum = Sum(c.a, c.b, steps);
        EXPECT_EQ(steps, c.steps) << c.a << " + " << c.b;
        if (c.error) {
            ASSERT_FALSE(sum) << c.a << " + " << c.b;
            EXPECT_EQ(sum.GetError().what, c.error);
            EXPECT_EQ(sum.GetError().code, EINVAL);
        } else {
            ASSERT_TRUE(sum) << sum.GetError().what;
            EXPECT_EQ(*sum, 42);
        }
    }
}

TEST(Try, WorksOnResultsWithoutAValue) {
    const struct {
        bool first;
        bool second;
        int steps;
    } cases[] = {{true, true, 2}, {false, true, 0}, {true, false, 1}};
    for (const auto& c : cases) {
        int steps = 0;
        const auto checked = CheckTwice(c.first, c.second, steps);
        EXPECT_EQ(checked.Ok(), c.steps == 2);
        EXPECT_EQ(steps, c.steps);
        if (!checked) {
            EXPECT_EQ(checked.GetError().what, "refused");
        }
    }
}

// A value that can only be moved comes through TRY whole.
Result<std::unique_ptr<int>> Make(int value) {
    return std::make_unique<int>(value);
}

Result<int> Unwrap() {
    const std::unique_ptr<int> made = TRY(Make(7));
    return *made;
}

TEST(Try, MovesTheValueOut) {
    const auto value = Unwrap();
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 7);
}

TEST(Result, ValueOrGivesTheFallbackOnlyOnFailure) {
    EXPECT_EQ(Parse("5").ValueOr(-1), 5);
    EXPECT_EQ(Parse("five").ValueOr(-1), -1);
}

} // namespace
} // namespace marrowbay
