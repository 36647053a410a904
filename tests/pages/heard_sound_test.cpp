// SPDX-License-Identifier: MIT
// What a player hears: the real program plays into a sound server of its own (PulseAudio with a
// null sink, started for this test), and the sink's monitor is recorded while the game runs. The
// recording is compared with the stored sounds, decoded by libsndfile: the music is there, the
// award's effect takes its place when the dog takes the award, and the music comes back.

#include "tests/support/program_session.h"
#include "tests/support/sound_server.h"

#include <algorithm>
#include <cstdio>
#include <glib.h>
#include <gtest/gtest.h>
#include <string>

namespace marrowbay::testing {
namespace {

TEST(HeardSound, TheMusicPlaysAndTheAwardsEffectTakesItsPlace) {
    SoundServer server;
    ASSERT_TRUE(server.Running());
    Recording recording("recorded");
    ASSERT_TRUE(recording.Running());

    g_setenv("MARROWBAY_HOOK_SOUNDS", "1", TRUE);
    {
        // The creatures stay where they are, so the dog's way to the award is known (as in the
        // full game).
        ProgramSession game({.policy = kStillWithBananaPolicy});
        ASSERT_TRUE(game.ReachLevelOne());
        // Some music first: five seconds by the page's own clock.
        const int start = game.Latest().Number("ticks");
        ASSERT_TRUE(game.WaitFor(
            [&](const PageReport& s) { return s.Number("ticks") >= start + 25; }, "music"));
        // Round the wall to the award: 27 steps, the last one onto it.
        ASSERT_TRUE(game.Type("d" + std::string(8, 's') + std::string(10, 'd') +
                              std::string(7, 'w') + "d"));
        ASSERT_EQ(game.Latest().Number("score"), 1027) << "the award was not taken";
        // The effect, and the music after it: six seconds by the page's clock.
        const int taken = game.Latest().Number("ticks");
        ASSERT_TRUE(
            game.WaitFor([&](const PageReport& s) { return s.Number("ticks") >= taken + 30; },
                         "the effect and the music again"));
    }
    const auto heard = recording.Finish();
    const auto music = StoredSound("s1.wav");
    const auto award = StoredSound("take2.wav");
    ASSERT_GT(heard.size(), static_cast<std::size_t>(10 * kSoundRate)) << "too little was recorded";
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(award.empty());

    // The award's effect: where it begins, and that for two seconds nothing else is heard (the
    // music mixed in would make it much less alike).
    const auto effect = Find(heard, Part(award, 0, 0.4), 0, heard.size());
    EXPECT_GE(effect.likeness, kSameSound) << "the award's effect is not heard";
    const auto effectAlone = Likeness(heard, effect.at, Part(award, 0, 2.0));
    EXPECT_GE(effectAlone, kSameSound)
        << "the effect at " << Seconds(effect.at) << " s is not heard alone";

    // The music: its beginning before the effect (the page starts it at load), and again after.
    const auto opening = Part(music, 0.1, 0.5);
    const auto before =
        Find(heard, opening, 0, effect.at > opening.size() ? effect.at - opening.size() : 0);
    EXPECT_GE(before.likeness, kSameSound) << "no music before the award";
    // Two seconds of it heard alone somewhere before the effect: a loaded machine may let the
    // output run dry for a moment, which shifts what follows, so the place is looked for.
    const auto musicPart = Part(music, 0.1, 2.1);
    const auto musicAlone =
        Find(heard, musicPart, 0, effect.at > musicPart.size() ? effect.at - musicPart.size() : 0)
            .likeness;
    EXPECT_GE(musicAlone, kSameSound) << "the music is not heard alone before the effect";
    const std::size_t afterEffect = effect.at + static_cast<std::size_t>(2.0 * kSoundRate);
    const auto after = Find(heard, opening, std::min(afterEffect, heard.size()), heard.size());
    EXPECT_GE(after.likeness, kSameSound) << "no music after the effect";
    std::printf("recorded %.1f s: music from %.2f s (likeness %.2f), the award's effect from "
                "%.2f s (%.2f, %.2f over 2 s), the music again from %.2f s (%.2f)\n",
                Seconds(heard.size()), Seconds(before.at) - 0.1, before.likeness,
                Seconds(effect.at), effect.likeness, effectAlone, Seconds(after.at) - 0.1,
                after.likeness);
}

} // namespace
} // namespace marrowbay::testing
