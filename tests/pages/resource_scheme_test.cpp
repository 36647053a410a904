// SPDX-License-Identifier: MIT
// The stored pages, pictures and sounds as the engine gets them through the res scheme.

#include "host/page_sounds.h"
#include "host/resource_store.h"
#include "tests/support/game_view_fixture.h"
#include "tests/support/program_facts.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay::testing {
namespace {

class GameViewTest : public GameViewFixture {
  protected:
    void SetUp() override {
        GameViewFixture::SetUp();
        // Every playing sound is noted from the document's start, before the page's own script.
        AddDocumentStartScript(R"js(
            window.testPlaying = [];
            document.addEventListener('playing', function (event) {
                window.testPlaying.push(event.target.src);
            }, true);
            Math.random = function () { return 0.5; };
        )js");
    }
};

// Waits in the page until an element plays the given address; answers with what it saw.
constexpr const char* kAwaitPlaying = R"js(
    const want = new URL(name, document.baseURI).href;
    for (let i = 0; i < 600 && !window.testPlaying.includes(want); ++i) {
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    return window.testPlaying.includes(want) ? 'playing' : 'not playing: ' + window.testPlaying;
)js";

std::string AwaitPlaying(const char* name) {
    return std::string("const name = '") + name + "';" + kAwaitPlaying;
}

TEST_F(GameViewTest, LevelOneByNumberShowsTheDogPlaysTheMusicAndLeadsToLevelTwo) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    const auto stored = LookupResource(kFirstPageKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(MainResourceBytes(), stored->Contents());

    // The dog's box draws "Dogr", found by its bare name in any letter case.
    EXPECT_EQ(Run(R"js(
        const image = new Image();
        image.src = 'Dogr';
        await image.decode();
        return image.naturalWidth + 'x' + image.naturalHeight;
    )js"),
              "36x36");
    EXPECT_EQ(Run(R"js(
        const image = new Image();
        image.src = 'DOGR';
        await image.decode();
        return image.src === new URL('DOGR', document.baseURI).href ? image.naturalWidth : -1;
    )js"),
              "36");
    EXPECT_EQ(Run(R"js(
        const background = getComputedStyle(document.all.Layer1).backgroundImage;
        return background === 'url("' + new URL('Dogr', document.baseURI).href + '")';
    )js"),
              "true");

    // The page's music starts by itself through the media bridge, reads back as it was set, and
    // the program plays it, looped.
    EXPECT_EQ(Run(AwaitPlaying("S1.wav").c_str()), "playing");
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        const want = new URL('S1.wav', document.baseURI).href;
        return [sound.paused, sound.src === want, sound.currentSrc === want,
                sound.error === null].join();
    )js"),
              "false,true,true,true");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("S1.wav"));
    EXPECT_TRUE(PageSoundPlaying(view()).loop);

    // A bare name in the page's navigation resolves against the numbered address; the music of
    // the page that is left ends with it.
    Run("location.href = 'Level2.html';");
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(webkit_web_view_get_uri(view()), Address("Level2.html"));
    EXPECT_EQ(Run(AwaitPlaying("S1.wav").c_str()), "playing");
    const auto levelTwo = LookupResource("136");
    ASSERT_TRUE(levelTwo.has_value());
    EXPECT_EQ(MainResourceBytes(), levelTwo->Contents());
}

// Going back from the information pages starts the game's page anew, its music with it: the
// page's state ends when it is left, and no copy of it kept aside comes back without its sound.
TEST_F(GameViewTest, BackFromTheInformationPagesLoadsTheGameAnewWithItsMusic) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    EXPECT_EQ(Run(AwaitPlaying("S1.wav").c_str()), "playing");
    Run(R"js(
        window.testLeft = true;
        document.all.score.value = '99 Points';
        location.href = 'Index.html';
    )js");
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(PageSoundPlaying(view()).address, "");
    ASSERT_TRUE(webkit_web_view_can_go_back(view()));
    webkit_web_view_go_back(view());
    ASSERT_TRUE(WaitForLoad());
    EXPECT_EQ(webkit_web_view_get_uri(view()), Address(kFirstPageKey));
    EXPECT_EQ(Run("return [String(window.testLeft), document.all.score.value].join();"),
              "undefined,0 Points");
    EXPECT_EQ(Run(AwaitPlaying("S1.wav").c_str()), "playing");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("S1.wav"));
}

TEST_F(GameViewTest, LevelOneByNumberAndByNameIsTheSamePage) {
    ASSERT_TRUE(Load(Address(kFirstPageKey)));
    const std::string byNumber = MainResourceBytes();
    // The engine can deadlock when a page is left while its first sound is still being set up,
    // so the music must be running before the next navigation.
    EXPECT_EQ(Run(AwaitPlaying("S1.wav").c_str()), "playing");
    const char* kResolved = R"js(
        const names = ['Dogr', 'wall.gif', 'S1.wav', 'Level2.html', 'Index.html'];
        const sizes = [];
        for (const name of names) {
            const response = await fetch(name);
            sizes.push(name + ':' + response.headers.get('content-type') + ':' +
                       (await response.arrayBuffer()).byteLength);
        }
        return sizes.join(' ');
    )js";
    const auto resolvedByNumber = Run(kResolved);

    ASSERT_TRUE(Load(Address("Picture2.html")));
    EXPECT_FALSE(byNumber.empty());
    EXPECT_EQ(MainResourceBytes(), byNumber);
    const auto resolvedByName = Run(kResolved);
    ASSERT_TRUE(resolvedByName.has_value());
    EXPECT_EQ(resolvedByName, resolvedByNumber);
    for (const auto& [key, type] :
         {std::pair{"Dogr", "image/gif"}, std::pair{"wall.gif", "image/gif"},
          std::pair{"S1.wav", "audio/wav"}, std::pair{"Level2.html", "text/html"},
          std::pair{"Index.html", "text/html"}}) {
        const std::string expected = std::string(key) + ":" + type + ":" +
                                     std::to_string(LookupResource(key)->Contents().size());
        EXPECT_NE(resolvedByName->find(expected), std::string::npos)
            << expected << " in " << *resolvedByName;
    }
}

// The host's user style sheet reaches both level pages, which are stored without it: pictures
// sharp at a whole scale, and links underlined straight through, so that the engine does not
// shape their text again on every update of the board.
TEST_F(GameViewTest, LevelPagesTakeTheHostsStyleSheet) {
    for (const std::string& page : {kFirstPageKey, std::string("Level2.html")}) {
        ASSERT_TRUE(Load(Address(page))) << page;
        EXPECT_EQ(Run(R"js(
            const links = [...document.links].map(a => getComputedStyle(a).textDecorationSkipInk);
            const dog = getComputedStyle(document.getElementById('Layer0')).imageRendering;
            return links.length + ' links ' + [...new Set(links)].join() + ', dog ' + dog;
        )js"),
                  "1 links none, dog pixelated")
            << page;
    }
}

TEST_F(GameViewTest, KeysWithoutAnEntryAreNotFound) {
    ASSERT_TRUE(Load(Address("Welcome.html")));
    EXPECT_EQ(Run(R"js(
        const outcomes = [];
        for (const address of ['wall', 'Dogr.gif', 'Nothing.html', '',
                               'res:///usr/bin/env/130', 'res:///130']) {
            try {
                const response = await fetch(address === '' ? document.baseURI.replace(/[^/]*$/, '')
                                                           : address);
                outcomes.push(response.ok ? 'found ' + address : 'refused');
            } catch (e) {
                outcomes.push('refused');
            }
        }
        return outcomes.join();
    )js"),
              "refused,refused,refused,refused,refused,refused");
    // A picture that is not there leaves an empty box; the page goes on.
    EXPECT_EQ(Run(R"js(
        const image = new Image();
        image.src = 'wall';
        try {
            await image.decode();
            return 'decoded';
        } catch (e) {
            return image.naturalWidth;
        }
    )js"),
              "0");
    EXPECT_FALSE(Load(Address("wall")));
}

TEST_F(GameViewTest, MediaBridgePlaysTheLatestAssignmentOfEachSound) {
    ASSERT_TRUE(Load(Address("Welcome.html")));
    EXPECT_EQ(PageSoundPlaying(view()).address, "");
    Run(R"js(
        const sound = document.createElement('audio');
        sound.id = 'sound';
        sound.loop = true;
        sound.autoplay = true;
        window.testStarts = [];
        sound.addEventListener('loadstart', () => window.testStarts.push(sound.currentSrc));
        document.body.appendChild(sound);
        // Both requests are under way at once; the second assignment must win.
        sound.src = 'S1.wav';
        sound.src = 'Eat2.wav';
    )js");
    EXPECT_EQ(Run(AwaitPlaying("Eat2.wav").c_str()), "playing");
    // Let the first answer come too, then look at what the element was ever given.
    EXPECT_EQ(Run(R"js(
        await new Promise(resolve => setTimeout(resolve, 500));
        const sound = document.all.sound;
        return [window.testStarts.length, sound.src.endsWith('/Eat2.wav'),
                window.testPlaying.every(src => src.endsWith('/Eat2.wav'))].join();
    )js"),
              "1,true,true");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("Eat2.wav"));

    // Assignments as a game makes them: each reads back and plays its own sound.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"Take2.wav", "S1.wav", "Eat2.wav"}) {
            EXPECT_EQ(Run((std::string("const name = '") + name + R"js(';
                const sound = document.all.sound;
                const playing = new Promise(
                    resolve => sound.addEventListener('playing', resolve, {once: true}));
                sound.src = name;
                await playing;
                const want = new URL(name, document.baseURI).href;
                return [sound.src === want, sound.currentSrc === want, sound.paused].join();
            )js")
                              .c_str()),
                      "true,true,false");
            EXPECT_EQ(PageSoundPlaying(view()).address, Address(name));
        }
    }
    // Paused, the program plays nothing; played again, the sound goes on.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        sound.pause();
        return sound.paused;
    )js"),
              "true");
    EXPECT_EQ(Run("return 'answers';"), "answers"); // the stop has been handled
    EXPECT_EQ(PageSoundPlaying(view()).address, "");
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        const playing = new Promise(
            resolve => sound.addEventListener('playing', resolve, {once: true}));
        sound.play();
        await playing;
        return sound.paused;
    )js"),
              "false");
    EXPECT_EQ(PageSoundPlaying(view()).address, Address("Eat2.wav"));
    // A source given to an element that does not play by itself silences the old one.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        sound.autoplay = false;
        sound.src = 'Take2.wav';
        return sound.paused;
    )js"),
              "true");
    EXPECT_EQ(Run("document.all.sound.autoplay = true; return 'answers';"), "answers");
    EXPECT_EQ(PageSoundPlaying(view()).address, "");

    // A sound that is not stored ends in the element's own error, and nothing else breaks.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        const failed = new Promise(resolve => sound.addEventListener('error', resolve, {once: true}));
        sound.src = 'Nothing.wav';
        await failed;
        return [sound.error !== null, sound.src.endsWith('/Nothing.wav')].join();
    )js"),
              "true,true");
    EXPECT_EQ(PageSoundPlaying(view()).address, "");
    // Anything that is not a res address goes to the element unchanged.
    EXPECT_EQ(Run(R"js(
        const sound = document.all.sound;
        sound.src = 'data:audio/wav;base64,';
        return sound.getAttribute('src');
    )js"),
              "data:audio/wav;base64,");
}

} // namespace
} // namespace marrowbay::testing
