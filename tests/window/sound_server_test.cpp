// SPDX-License-Identifier: MIT
// The real program against a sound server of the test's own (PulseAudio with a null sink): the
// stream it plays shows in the server's list as the game, a server that hangs holds neither the
// keys nor a new game nor the exit, and the music is heard again when a server comes back after
// a crash or first comes after the game started.

#include "tests/support/param_name.h"
#include "tests/support/program_session.h"
#include "tests/support/sound_server.h"

#include <cstdio>
#include <glib.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// Round the wall to the award: 27 steps, the last one onto it.
const std::string kToTheAward =
    "d" + std::string(8, 's') + std::string(10, 'd') + std::string(7, 'w') + "d";

bool Loaded(const PageReport& report) {
    return report.event == "load";
}

// The game with its sounds played, past its splash screen.
class SoundServerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_setenv("MARROWBAY_HOOK_SOUNDS", "1", TRUE); }

    bool StartGame() {
        // The creatures stay where they are, so the dog's way to the award is known (as in the
        // full game).
        game_ = std::make_unique<ProgramSession>(SessionOptions{.policy = kStillWithBananaPolicy});
        return game_->ReachLevelOne();
    }
    // Waits until the page's clock has run so many of its 200 ms ticks more.
    bool WaitForTicks(int ticks, const std::string& what) {
        const int from = game_->Latest().Number("ticks");
        return game_->WaitFor(
            [&](const PageReport& s) { return s.Number("ticks") >= from + ticks; }, what);
    }

    SoundServer server_;
    std::unique_ptr<ProgramSession> game_;
};

TEST_F(SoundServerTest, TheStreamShowsAsTheGameWithItsIconAndRole) {
    ASSERT_TRUE(server_.Running());
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(server_.WaitForStream());
    const auto streams = server_.Streams();
    ASSERT_EQ(streams.size(), 1u);
    const auto& stream = streams.front();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"application.name", "Marrowbay"},
        {"application.icon_name", "example.marrowbay.Marrowbay"},
        {"media.role", "game"},
    };
    for (const auto& [key, value] : expected) {
        const auto found = stream.find(key);
        EXPECT_TRUE(found != stream.end() && found->second == value)
            << key << " = " << (found != stream.end() ? found->second : "(none)");
    }
}

TEST_F(SoundServerTest, AHungServerHoldsNeitherTheKeysNorANewGameNorTheExit) {
    ASSERT_TRUE(server_.Running());
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(server_.WaitForStream()) << "the music does not play";
    ASSERT_TRUE(server_.Hang());

    // The award's effect takes the music's place, and the music comes back 2.5 s later: each a
    // switch of the sound while the server answers nothing. The keys go on reaching the page.
    ASSERT_TRUE(game_->Type(kToTheAward));
    ASSERT_EQ(game_->Latest().Number("score"), 1027) << "the award was not taken";
    ASSERT_TRUE(WaitForTicks(15, "the music's return"));
    ASSERT_TRUE(game_->Type("a"));

    // A new game: a new page, whose music starts, and which takes keys.
    ASSERT_TRUE(game_->Send({"ctrl+n"}));
    ASSERT_TRUE(game_->WaitFor(
        [](const PageReport& s) { return Loaded(s) && s.Number("keys") == 0; }, "a new game"));
    ASSERT_TRUE(game_->Type("dd"));

    // File > Exit ends the program while the server still hangs.
    ASSERT_TRUE(game_->Send({"alt+f", "x"}));
    EXPECT_EQ(game_->WaitForExit(), 0);
    EXPECT_TRUE(server_.Continue());
}

// When the server is there again the music is heard: a second of what the sink's monitor takes is
// found in the music (looped, so that a piece across its end is found too).
struct Outage {
    const char* name;
    bool serverAtStart; // false: the server first comes after the game started
};

void PrintTo(const Outage& outage, std::ostream* out) {
    *out << outage.name;
}

class SoundComesBack : public SoundServerTest, public ::testing::WithParamInterface<Outage> {};

TEST_P(SoundComesBack, TheMusicIsHeardAgain) {
    ASSERT_TRUE(server_.Running());
    if (!GetParam().serverAtStart) {
        server_.Kill();
    }
    ASSERT_TRUE(StartGame());
    if (GetParam().serverAtStart) {
        ASSERT_TRUE(server_.WaitForStream()) << "the music does not play";
        server_.Kill();
    }
    // The game goes on without a server for two seconds by the page's clock.
    ASSERT_TRUE(WaitForTicks(10, "two seconds without a server"));
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(server_.WaitForStream()) << "nothing plays into the server that came back";

    Recording recording(std::string("back-") + GetParam().name);
    ASSERT_TRUE(recording.Running());
    ASSERT_TRUE(recording.WaitForSeconds(3.0));
    const auto heard = recording.Finish();
    auto music = StoredSound("s1.wav");
    ASSERT_FALSE(music.empty());
    const std::size_t length = music.size();
    music.insert(music.end(), music.begin(), music.begin() + static_cast<long>(length));

    const auto piece = Part(heard, 1.0, 2.0);
    ASSERT_EQ(piece.size(), static_cast<std::size_t>(kSoundRate));
    const auto found = Find(music, piece, 0, length);
    EXPECT_GE(found.likeness, kSameSound) << "the music is not heard when the server is back";
    std::printf("%s: the music heard again, from %.2f s into it (likeness %.2f)\n", GetParam().name,
                Seconds(found.at), found.likeness);
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundComesBack,
                         ::testing::Values(Outage{"restarted", true}, Outage{"late", false}),
                         ParamName{});

} // namespace
} // namespace marrowbay::testing
