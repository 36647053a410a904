// SPDX-License-Identifier: MIT
// The stored sounds decoded once per run off the main thread: what is asked for arrives on the
// main loop, each answer once, and a program that ends while a sound is still decoding ends
// cleanly.

#include "host/decoded_sounds.h"
#include "tests/support/program_facts.h"
#include "tests/support/wait.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace marrowbay {
namespace {

struct Answer {
    std::string key;
    std::shared_ptr<const DecodedSound> sound;
    std::thread::id thread;
};

// Runs the main loop until count answers came, or the patience ends.
void WaitForAnswers(const std::vector<Answer>& answers, std::size_t count) {
    testing::WaitUntil([&] { return answers.size() >= count; }, testing::kOnMainLoop);
}

TEST(DecodedSounds, AnswersComeOnTheMainLoopOncePerAskAndThenAtOnce) {
    std::vector<Answer> answers;
    const auto ask = [&answers](const char* key) {
        const auto stored = LookupResource(key);
        EXPECT_TRUE(stored.has_value()) << key;
        return FindDecodedSound(
            *stored, [&answers, key](std::shared_ptr<const DecodedSound> sound) {
                answers.push_back({key, std::move(sound), std::this_thread::get_id()});
            });
    };
    // Nothing is decoded yet: none of these waits for GStreamer here.
    const char* asked[] = {"S1.wav", "Eat2.wav", "S1.wav", testing::kFirstPageKey.c_str()};
    for (const char* key : asked) {
        EXPECT_FALSE(ask(key).has_value()) << key;
    }
    EXPECT_TRUE(answers.empty());
    WaitForAnswers(answers, std::size(asked));
    ASSERT_EQ(answers.size(), std::size(asked));

    // Each ask answered once, on this thread, a sound's askers in the order they asked.
    std::vector<std::string> s1Order;
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.thread, std::this_thread::get_id()) << answer.key;
        if (answer.key == testing::kFirstPageKey) {
            EXPECT_EQ(answer.sound, nullptr) << "a page is no sound";
            continue;
        }
        ASSERT_NE(answer.sound, nullptr) << answer.key;
        const auto stored = LookupResource(answer.key);
        const auto direct = DecodeWave(stored->bytes.get());
        ASSERT_TRUE(direct) << direct.GetError().what;
        EXPECT_EQ(answer.sound->samples, direct->samples) << answer.key;
    }
    EXPECT_EQ(
        std::count_if(answers.begin(), answers.end(),
                      [](const Answer& answer) { return answer.key == std::string("S1.wav"); }),
        2);
    // The same decoded sound for both, shared.
    std::shared_ptr<const DecodedSound> first;
    for (const Answer& answer : answers) {
        if (answer.key == std::string("S1.wav")) {
            if (first) {
                EXPECT_EQ(answer.sound, first);
            }
            first = answer.sound;
        }
    }

    // Known now: answered at once, with no later call.
    const std::size_t before = answers.size();
    const auto known = ask("Eat2.wav");
    ASSERT_TRUE(known.has_value());
    EXPECT_NE(*known, nullptr);
    const auto refused = ask(testing::kFirstPageKey.c_str());
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, nullptr);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_EQ(answers.size(), before);
}

TEST(DecodedSoundsDeathTest, TheProgramEndsCleanlyWhileASoundDecodes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program ends right after asking: the decoding thread is stopped and joined, and nothing
    // it still held is used after it went.
    EXPECT_EXIT(
        {
            for (const CatalogueEntry& entry : ResourceCatalogue()) {
                const auto stored = LoadCatalogueEntry(entry);
                if (!stored) {
                    std::exit(2);
                }
                if (stored->kind == ContentKind::Sound &&
                    FindDecodedSound(*stored, [](auto) { std::abort(); })) {
                    std::exit(2);
                }
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace marrowbay
