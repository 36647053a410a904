// SPDX-License-Identifier: MIT
// Quick changes of the one sound element's source, as a player's key presses make them, with real
// playback: the engine must keep answering the page and must still leave it, and the program
// plays the last sound the page asked for.

#include "host/page_sounds.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/program_facts.h"

#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

class SoundSwitchTest : public GameViewFixture {
  protected:
    void SetUp() override {
        GameViewFixture::SetUp();
        // Audio contexts the page makes: the engine's own playing is what the program avoids.
        AddDocumentStartScript(R"js(
            Math.random = function () { return 0.5; };
            window.testEngineSound = 0;
            const Context = window.AudioContext;
            window.AudioContext = function (...args) {
                ++window.testEngineSound;
                return new Context(...args);
            };
        )js");
    }
};

TEST_F(SoundSwitchTest, QuickChangesOfTheSoundKeepThePageAnswering) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        // Each source replaced after none to a few frames, as quick key presses would.
        const names = ['Eat2.wav', 'Take2.wav', 'S1.wav'];
        for (let i = 0; i < 200; ++i) {
            sound.src = names[i % names.length];
            await new Promise(resolve => setTimeout(resolve, 4 * (i % 7)));
        }
        const playing = new Promise(resolve => sound.addEventListener('playing', resolve, {once: true}));
        sound.src = 'Eat2.wav';
        await playing;
        const want = new URL('Eat2.wav', document.baseURI).href;
        // The engine plays nothing itself: no audio context, and the element has no source.
        return [sound.paused, sound.src === want, sound.currentSrc === want,
                window.testEngineSound, sound.getAttribute('src')].join();
    )js"),
              "false,true,true,0,");
    EXPECT_EQ(Run("return 'answers';"), "answers");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("Eat2.wav"));
    EXPECT_TRUE(PageSoundPlaying(view()).loop);
}

TEST_F(SoundSwitchTest, APageIsLeftWhileItsFirstSoundIsStarting) {
    for (int round = 0; round < 10 && !hung(); ++round) {
        ASSERT_TRUE(Load(Address(kFirstPageKey))) << "round " << round;
        // The page has just given its element the music; leave at once.
        ASSERT_TRUE(Load(Address("Level2.html"))) << "round " << round;
        EXPECT_EQ(Run("document.all.sound.src = 'Eat2.wav'; return 'answers';"), "answers")
            << "round " << round;
    }
}

} // namespace
} // namespace marrowbay::testing
