// SPDX-License-Identifier: MIT
// What a page posts to the program's sound bridge besides the bridge's own requests: anything
// that is not a short request line is refused, and the page can post nothing more; a request for
// a sound the program does not store changes nothing; the next page plays its sounds again.

#include "host/page_sounds.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/program_facts.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay::testing {
namespace {

class BridgeRefusalTest : public GameViewFixture {};

// Posts the message, then a well-formed request for a stored sound; what became of each: refused
// (an error came back), answered (a sound's length), or nothing (no handler took it). Whether the
// page already knows that its way in is closed (the post fails) or not yet (the engine drops the
// message) is up to the engine's timing; either way the program does not take it.
std::string PostThenRequest(const std::string& message) {
    return R"js(
        const host = window.webkit.messageHandlers.marrowbaySound;
        const address = new URL('Eat2.wav', document.baseURI).href;
        const outcome = async message => {
            try {
                return await host.postMessage(message) > 0 ? 'answered' : 'nothing';
            } catch (e) {
                return 'refused';
            }
        };
        const first = await outcome()js" +
           message + R"js();
        const second = await outcome('play 1 0.000 ' + address);
        return [first, second === 'answered' ? second : 'not taken'].join();
    )js";
}

TEST_F(BridgeRefusalTest, AnythingButARequestLineClosesThePagesWayIn) {
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"an object", "({op: 'play', address: address, loop: true, offset: 0})"},
        {"a number", "42"},
        {"a text over the bound", "'load ' + 'a'.repeat(1 << 20)"},
        {"an unknown request", "'play 2 0 ' + address"},
        {"a request with a NUL inside", "'load ' + address + '\\0 more'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(Address(kFirstPageKey)));
        EXPECT_EQ(Run(PostThenRequest(c.message).c_str()), "refused,not taken");
        EXPECT_EQ(PageSoundPlaying(view()).address, "");
    }
    // The next page has the way in again: its sound element plays. The sound is decoded on a
    // page of its own first: the run's first decoding starts GStreamer, which may take longer
    // than the page waits before it asks for its music, and that newer request would rightly win.
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    EXPECT_EQ(Run(R"js(
        const address = new URL('Eat2.wav', document.baseURI).href;
        return await window.webkit.messageHandlers.marrowbaySound.postMessage('load ' + address) > 0;
    )js"),
              "true");
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        const playing = new Promise(resolve => sound.addEventListener('playing', resolve, {once: true}));
        sound.src = 'Eat2.wav';
        await playing;
        return sound.paused;
    )js"),
              "false");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("Eat2.wav"));
}

TEST_F(BridgeRefusalTest, OnlyStoredSoundsArePlayed) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    const std::string other = "res:///nonexistent/marrowbay/Eat2.wav";
    // A sound of another file, a page of this one, a name not stored: each answered with an
    // error, and the page may go on asking.
    EXPECT_EQ(Run(R"js(
        const host = window.webkit.messageHandlers.marrowbaySound;
        const outcome = async message => {
            try {
                return await host.postMessage(message) > 0 ? 'answered' : 'answered 0';
            } catch (e) {
                return 'error';
            }
        };
        const here = name => new URL(name, document.baseURI).href;
        const results = [];
        for (const address of ['res:///nonexistent/marrowbay/Eat2.wav', here('130'),
                               here('Missing.wav')]) {
            results.push(await outcome('play 1 0.000 ' + address));
        }
        results.push(await outcome('play 0 0.000 ' + here('Eat2.wav')));
        return results.join();
    )js"),
              "error,error,error,answered");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("Eat2.wav"));
    EXPECT_FALSE(PageSoundPlaying(view()).loop);
}

} // namespace
} // namespace marrowbay::testing
