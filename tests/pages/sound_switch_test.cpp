// Quick changes of the one sound element's source, as a player's key presses make them, with real
// playback: the engine must keep answering the page and must still leave it.

#include "tests/pages/support/game_view_fixture.h"

#include <gtest/gtest.h>

namespace marrowbay::testing {
namespace {

class SoundSwitchTest : public GameViewFixture {
  protected:
    void SetUp() override {
        GameViewFixture::SetUp();
        // Which audio nodes are connected, to see that switched-off sounds leave the graph.
        AddDocumentStartScript(R"js(
            Math.random = function () { return 0.5; };
            window.testConnected = new Set();
            const connect = AudioNode.prototype.connect;
            AudioNode.prototype.connect = function (...args) {
                window.testConnected.add(this);
                return connect.apply(this, args);
            };
            const disconnect = AudioNode.prototype.disconnect;
            AudioNode.prototype.disconnect = function (...args) {
                window.testConnected.delete(this);
                return disconnect.apply(this, args);
            };
        )js");
    }
};

TEST_F(SoundSwitchTest, QuickChangesOfTheSoundKeepThePageAnswering) {
    ASSERT_TRUE(Load(Address("130")));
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
        // One sound plays: its source node and its gain are all that is connected.
        return [sound.paused, sound.src === want, sound.currentSrc !== '',
                window.testConnected.size].join();
    )js"),
              "false,true,true,2");
    EXPECT_EQ(Run("return 'answers';"), "answers");
}

TEST_F(SoundSwitchTest, APageIsLeftWhileItsFirstSoundIsStarting) {
    for (int round = 0; round < 10 && !hung(); ++round) {
        ASSERT_TRUE(Load(Address("130"))) << "round " << round;
        // The page has just given its element the music; leave at once.
        ASSERT_TRUE(Load(Address("Level2.html"))) << "round " << round;
        EXPECT_EQ(Run("document.all.sound.src = 'Eat2.wav'; return 'answers';"), "answers")
            << "round " << round;
    }
}

} // namespace
} // namespace marrowbay::testing
