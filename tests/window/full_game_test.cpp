// SPDX-License-Identifier: MIT
// A whole game in the real program, played with real key presses through the X server: Level I
// (points, the switch to eating, all the fishes and one met again), Level II (awards up to
// 10,000 points) and back to Level I. The creatures' draws follow a policy that keeps them in
// place, so the dog's route is known; an eaten fish walks out of the wall so the dog can meet it
// again. Screenshots along the way are kept in MARROWBAY_SCREENSHOT_DIR when it is set.

#include "tests/support/program_facts.h"
#include "tests/support/program_session.h"

#include <gtest/gtest.h>
#include <string>

namespace marrowbay::testing {
namespace {

constexpr const char* kPolicy = "function (mover) {"
                                // The award's picture draw: the banana.
                                "  if (mover === null) { return 0.5; }"
                                "  var s = document.getElementById(mover).style;"
                                // A creature in sight stays where it is.
                                "  if (s.visibility != 'hidden') { return 0.1; }"
                                // An eaten fish walks left along the top: all the way while fewer
                                // than eight are eaten, afterwards only out of the wall.
                                "  var eaten = parseInt(document.forms.form1.Eaten.value, 10);"
                                "  return eaten < 8 || parseInt(s.left, 10) >= 405 ? 0.5 : 0.1;"
                                "}";

const std::string kWellDone =
    "WELL DONE \n\n Now you have got 15,000 Points. \n\n You have enough energy to Eat the fishes "
    "\n\n Eat them all to Complete this Level \n\n But avoid Tiger & Dinosaurs \n\n ";
const std::string kLevelOneComplete =
    "You have eated all the Fishes. \n\n Now the Level is COMPLETE.";
const std::string kLevelTwoComplete =
    "Congratulations, You have successfully completed the Level. \n\n Now the Level is COMPLETE.";
const std::string kInstructions =
    "GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n Press \"W\" and \"S\" "
    "to move up and down \n\n You get points on whenever your dog moves \n\n And a award of 1000 "
    "points when you take the Red Berry. \n\n ";
const std::string kLevelOneWarning = "Avoid the fishes else you will be killed. \n\n ";
const std::string kLevelTwoWarning = "Don`t let Dinosaurs reach your house. \n\n ";
const std::string kBeReady = "Be Ready \n\n New Game will start now.";

std::string Repeat(char key, int times) {
    return std::string(static_cast<std::size_t>(times), key);
}

// A few ticks on the page shown, so that the window shows it too before a screenshot.
void LetItShow(ProgramSession& game) {
    const std::string page = game.Latest().Field("page");
    const int ticks = game.Latest().Number("ticks");
    game.WaitFor(
        [&](const PageReport& s) {
            return s.Field("page") == page && s.Number("ticks") >= ticks + 3;
        },
        "three ticks");
}

bool DogAt(const PageReport& s, int left, int top) {
    return s.Left("Layer1") == left && s.Top("Layer1") == top;
}

// Waits for the alert, optionally photographs it, and dismisses it with the Return key.
bool Acknowledge(ProgramSession& game, const std::string& text, const std::string& shot = {}) {
    if (!game.WaitForAlert(text)) {
        return false;
    }
    if (!shot.empty()) {
        game.Screenshot(shot);
    }
    return game.Send({"Return"});
}

// A level's end: its completion (shot), the instructions with the next level's warning, "Be
// Ready", each answered, and then the next page loads.
bool CompleteLevel(ProgramSession& game, const std::string& completion, const std::string& shot,
                   const std::string& warning, const std::string& nextPage,
                   const std::string& what) {
    return Acknowledge(game, completion, shot) && Acknowledge(game, kInstructions + warning) &&
           Acknowledge(game, kBeReady) &&
           game.WaitFor(
               [&](const PageReport& s) {
                   return s.event == "load" && s.Field("page") == nextPage;
               },
               what);
}

TEST(FullGame, LevelOneThroughLevelTwoAndBackWithRealKeys) {
    ProgramSession game({.policy = kPolicy});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor([](const PageReport& s) { return s.event == "load"; }, "Level I"));
    EXPECT_EQ(game.Latest().Field("page"), kFirstPageKey);

    ASSERT_TRUE(game.PassTheSplashScreen());
    LetItShow(game);
    game.Screenshot("game-01-level1-start");

    // Phase 1: fifteen trips between the award's two spots, 27 steps each, round the wall.
    const std::string toRight = "d" + Repeat('s', 8) + Repeat('d', 10) + Repeat('w', 7) + "d";
    const std::string toLeft = "a" + Repeat('s', 7) + Repeat('a', 10) + Repeat('w', 8) + "a";
    for (int trip = 1; trip <= 15; ++trip) {
        SCOPED_TRACE("trip " + std::to_string(trip));
        ASSERT_TRUE(game.Type(trip % 2 ? toRight : toLeft));
        const PageReport& s = game.Latest();
        EXPECT_EQ(s.Number("score"), trip * 1027);
        EXPECT_TRUE(trip % 2 ? DogAt(s, 700, 110) : DogAt(s, 100, 60));
        EXPECT_EQ(s.Left("Layeraward"), trip % 2 ? 100 : 700);
        ASSERT_EQ(s.Number("lifes"), 5);
        if (trip == 3) {
            game.Screenshot("game-02-level1-collecting");
        }
    }

    // Above 15,000: any key brings the switch to eating.
    ASSERT_TRUE(game.Send({"x"}));
    ASSERT_TRUE(Acknowledge(game, kWellDone, "game-03-level1-well-done"));
    ASSERT_TRUE(
        game.WaitFor([](const PageReport& s) { return s.Number("Level") == 2; }, "phase 2"));
    EXPECT_EQ(game.Latest().Number("score"), 15405);
    game.Screenshot("game-04-level1-phase2");

    // Seven fishes one by one; each walks out of the wall to the far left, out of reach.
    ASSERT_TRUE(game.Type("ssss"));
    EXPECT_EQ(game.Latest().Number("Eaten"), 1);
    ASSERT_TRUE(game.Type("ss"
                          "aa"
                          "aa"));
    EXPECT_EQ(game.Latest().Number("Eaten"), 4);
    ASSERT_TRUE(game.Type("aaaa"
                          "ww"));
    EXPECT_EQ(game.Latest().Number("Eaten"), 6);
    game.Screenshot("game-05-level1-eating");
    ASSERT_TRUE(game.Type("d"
                          "ss"
                          "ddd"
                          "ww"));
    EXPECT_EQ(game.Latest().Number("Eaten"), 7);
    ASSERT_TRUE(game.WaitFor(
        [](const PageReport& s) {
            for (const char* id :
                 {"Layer4", "Layer5", "Layer7", "Layer8", "Layer9", "Layer10", "Layer11"}) {
                if (s.Left(id) != 5 || s.Top(id) != 1 || s.Visible(id)) {
                    return false;
                }
            }
            return true;
        },
        "seven eaten fishes at the far left"));

    // The eighth stops just outside the wall, where the dog meets it again: nine.
    ASSERT_TRUE(game.Type("dd"));
    EXPECT_EQ(game.Latest().Number("Eaten"), 8);
    ASSERT_TRUE(game.WaitFor(
        [](const PageReport& s) { return s.Left("Layer6") == 355 && s.Top("Layer6") == 1; },
        "the eighth fish out of the wall"));
    ASSERT_TRUE(game.Type("ss" + Repeat('a', 5) + Repeat('w', 7)));
    ASSERT_TRUE(DogAt(game.Latest(), 350, 60));
    ASSERT_TRUE(game.Send({"w"}));

    // The next step of any sprite finds 9: completion, the instructions, "Be Ready", Level II.
    ASSERT_TRUE(CompleteLevel(game, kLevelOneComplete, "game-06-level1-complete", kLevelOneWarning,
                              "LEVEL2.HTML", "the Level II page"));
    EXPECT_EQ(game.Latest().Number("score"), 0);
    EXPECT_TRUE(DogAt(game.Latest(), 600, 550));
    LetItShow(game);
    game.Screenshot("game-07-level2-start");

    // Level II: up past the dinosaurs to the award, then trips along the top; thieves the dog
    // walks into go back to the top at no cost.
    ASSERT_TRUE(game.Type(Repeat('w', 8) + "dd" + "w"));
    EXPECT_EQ(game.Latest().Number("score"), 1011);
    EXPECT_TRUE(DogAt(game.Latest(), 700, 100));
    for (int trip = 1; trip <= 9; ++trip) {
        SCOPED_TRACE("Level II trip " + std::to_string(trip));
        ASSERT_TRUE(game.Type(trip % 2 ? Repeat('a', 12) + "w" : Repeat('d', 12) + "s"));
        EXPECT_EQ(game.Latest().Number("score"), 1011 + trip * 1013);
        EXPECT_EQ(game.Latest().Number("lifes"), 5);
        if (trip == 1) {
            EXPECT_EQ(game.Latest().Top("Layer9"), 1) << "the thief the dog walked into";
            game.Screenshot("game-08-level2-playing");
        }
    }

    // 10,128 points: the next step completes the level and leads back to Level I.
    ASSERT_TRUE(game.Send({"d"}));
    ASSERT_TRUE(CompleteLevel(game, kLevelTwoComplete, "game-09-level2-complete", kLevelTwoWarning,
                              "PICTURE2.HTML", "the Level I page again"));
    const PageReport again = game.Latest();
    EXPECT_EQ(again.Number("score"), 0);
    EXPECT_EQ(again.Number("lifes"), 5);
    EXPECT_EQ(again.Number("Level"), 1);
    EXPECT_TRUE(DogAt(again, 100, 60));
    LetItShow(game);
    game.Screenshot("game-10-level1-again");
}

} // namespace
} // namespace marrowbay::testing
