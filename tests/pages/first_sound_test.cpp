// SPDX-License-Identifier: MIT
// The first sounds of a run: GStreamer starts and decodes them off the main loop, so the page and
// the window go on being served while they decode, and what the page asked for plays once they
// are ready, the newest request winning.

#include "host/page_sounds.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/program_facts.h"
#include "tests/support/web_view.h"

#include <condition_variable>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace marrowbay::testing {
namespace {

// Holds GStreamer's plug-in registry from another thread: while it is held, no decoder can be
// found, so no sound can finish decoding. Let go when asked, or at the latest after twice the
// engine's patience, so that a main loop stuck behind it fails the test instead of hanging it.
class RegistryHold {
  public:
    RegistryHold() {
        gst_init(nullptr, nullptr);
        holder_ = std::thread([this] {
            GstRegistry* registry = gst_registry_get();
            GST_OBJECT_LOCK(registry);
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, 2 * kPatience, [this] { return released_; });
            GST_OBJECT_UNLOCK(registry);
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~RegistryHold() { Release(); }
    RegistryHold(const RegistryHold&) = delete;
    RegistryHold& operator=(const RegistryHold&) = delete;

    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (holder_.joinable()) {
            holder_.join();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    std::thread holder_;
};

using FirstSoundTest = GameViewFixture;

TEST_F(FirstSoundTest, ThePageIsServedWhileItsFirstSoundsDecode) {
    RegistryHold hold;
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    // Asked for at once after the load, the effect and then the music; the page and the program
    // answer meanwhile, and nothing plays before the sounds are there.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        window.testPlayed = false;
        sound.addEventListener('playing', () => { window.testPlayed = true; });
        sound.loop = false;
        sound.src = 'Eat2.wav';
        sound.play();
        sound.loop = true;
        sound.src = 'S1.wav';
        sound.play();
        return 'answers';
    )js"),
              "answers");
    EXPECT_EQ(Run("return String(window.testPlayed);"), "false");
    EXPECT_EQ(PageSoundPlaying(view()).address, "");

    hold.Release();
    // The newest request plays once decoded, whichever sound was ready first.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        if (!window.testPlayed) {
            await new Promise(resolve => sound.addEventListener('playing', resolve, {once: true}));
        }
        return sound.currentSrc.split('/').pop();
    )js"),
              "S1.wav");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("S1.wav"));
    EXPECT_TRUE(PageSoundPlaying(view()).loop);
}

TEST_F(FirstSoundTest, AStopWhileTheSoundDecodesWins) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    RegistryHold hold;
    // A sound no other test here asks for, so it is surely still decoding when the stop comes.
    EXPECT_EQ(Run(R"js(
        const host = window.webkit.messageHandlers.marrowbaySound;
        const address = new URL('Take2.wav', document.baseURI).href;
        window.testAnswer = host.postMessage('play 0 0.000 ' + address);
        await host.postMessage('stop');
        return 'stopped';
    )js"),
              "stopped");
    hold.Release();
    // Answered once decoded, with its length, and never played (the page's own music may play
    // by now).
    EXPECT_EQ(Run("return await window.testAnswer > 0;"), "true");
    EXPECT_NE(PageSoundPlaying(view()).address, Address("Take2.wav"));
}

} // namespace
} // namespace marrowbay::testing
