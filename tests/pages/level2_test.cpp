// SPDX-License-Identifier: MIT
// Level II: thieves thrown back, dinosaurs costing lives, completion at 10,000 points and the
// way back to Level I.

#include "tests/support/game_page.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// Has to stay above kLost, which is built from it: strings in one file are initialised in the
// order they are defined.
const std::string kDinoTail =
    "  \n\n Play with full attentions. \n\n Try to understand the pattern of movement of "
    "Dinosaurs.\n\n !!!! Good Luck Next Time !!!! \n\n";
const std::string kLost =
    "You have no lives left and your House was destroyed. \n\nSo you lost this level" + kDinoTail;
const std::string kComplete =
    "Congratulations, You have successfully completed the Level. \n\n Now the Level is COMPLETE.";
const std::string kInstructions =
    "GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n Press \"W\" and \"S\" "
    "to move up and down \n\n You get points on whenever your dog moves \n\n And a award of 1000 "
    "points when you take the Red Berry. \n\n Don`t let Dinosaurs reach your house. \n\n ";
const std::string kBeReady = "Be Ready \n\n New Game will start now.";

// The alerts and pages from the last alert before the first one of this test on.
std::vector<std::string> HistorySince(GamePage& page, std::size_t start) {
    // start is the history's size taken just before the action under test, so the entry at that
    // index is the first new one. It must not be larger than the present size.
    const auto history = page.History();
    return {history.begin() + static_cast<std::ptrdiff_t>(start), history.end()};
}

// The thief covers 470 to 542 down, so it is clear of the dog at 550 and overlaps it once the dog
// has stepped to 500. It keeps its left and only its top becomes 1. The single point is the step's
// own.
TEST(Contacts, TheDogWalkingIntoAThiefSendsItToTheTopAtNoCost) {
    GamePage page(Level::Two);
    page.Place("Layer6", 600, 470); // a step above the dog at (600, 550)
    page.Press('w');
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{600, 500, 36, 36}));
    EXPECT_EQ(page.BoxOf("Layer6"), (Box{600, 1, 54, 72}));
    EXPECT_EQ(page.Picture("Layer6"), "Thief1");
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
    EXPECT_EQ(page.Field("score"), "1 Points");
    EXPECT_TRUE(page.Effects().empty());
    EXPECT_TRUE(page.Alerts().empty());
}

// The thief returns to the top at left 600, where its step ended, not at 650, where it began: the
// contact is tested after the move.
TEST(Contacts, AThiefSteppingOntoTheDogInATickGoesBackToo) {
    GamePage page(Level::Two);
    page.Place("Layer7", 650, 500);
    page.TickWith({{"Layer7", Draw::Left}});
    EXPECT_EQ(page.BoxOf("Layer7"), (Box{600, 1, 54, 72}));
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
}

TEST(Contacts, AThiefAndADinosaurInOneTestCostALifeAndTheDogGoesHome) {
    GamePage page(Level::Two);
    page.Place("Layer1", 300, 300);
    page.Place("Layer4", 310, 280);
    page.MeetAt("Layerdino1", 250, 250);
    EXPECT_EQ(page.BoxOf("Layer4"), (Box{310, 1, 54, 72}));
    EXPECT_EQ(page.Field("lifes"), "4 Lives left");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{600, 550, 36, 36}));
    EXPECT_EQ(page.Effects(), std::vector<std::string>{"Eat2.wav"});
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.CurrentKey(), "136");
}

TEST(Contacts, TheDogsBoxIsItsDeclared36Pixels) {
    // A dinosaur whose box begins 35 pixels right of the dog's left still touches it.
    GamePage page(Level::Two);
    page.Place("Layer1", 300, 300);
    page.MeetAt("Layerdino2", 335, 300);
    EXPECT_EQ(page.Field("lifes"), "4 Lives left");

    page.Place("Layer1", 300, 300);
    page.MeetAt("Layerdino2", 336, 300);
    EXPECT_EQ(page.Field("lifes"), "4 Lives left") << "an edge shared is no touch";
}

TEST(Award, TakenAsOnLevelOneFromItsFirstPlace) {
    GamePage page(Level::Two);
    page.Place("Layer1", 690, 100);
    page.Script({Draw::Hamburg});
    page.Press('x');
    EXPECT_EQ(page.Field("score"), "1000 Points");
    EXPECT_EQ(page.LookOf("Layeraward"), (Look{{100, 60, 73, 48}, "Hamburg"}));
    EXPECT_EQ(page.Effects(), std::vector<std::string>{"Take2.wav"});

    page.Place("Layer1", 100, 60);
    page.Script({Draw::Banana});
    page.Press('x');
    EXPECT_EQ(page.LookOf("Layeraward"), (Look{{700, 107, 73, 48}, "Banana"}));
}

// The level completes when a step begins with 10,000 points or more. The award takes 9500 to
// 10500, but 'x' begins no step, so nothing happens until Layer3's draw. Going past the mark does
// no harm here, unlike the fish count on Level I, which has to be exactly 9.
TEST(Completion, AnAwardFrom9500CompletesTheLevelAtTheNextStep) {
    GamePage page(Level::Two);
    page.SetField("score", "9500 Points");
    page.Place("Layer1", 700, 108);
    page.Script({Draw::Berry});
    page.Press('x');
    ASSERT_EQ(page.Field("score"), "10500 Points");
    EXPECT_TRUE(page.Alerts().empty()) << "no step has begun yet";

    const auto start = page.History().size();
    page.TickWith({{"Layer3", Draw::Down}});
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(HistorySince(page, start),
              (std::vector<std::string>{"alert " + kComplete, "alert " + kInstructions,
                                        "alert " + kBeReady, "load PICTURE2.HTML"}));
    // The Level I page, from its start.
    EXPECT_EQ(page.BoxOf("Layer0"), (Box{400, 0, 90, 400}));
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{100, 60, 35, 35}));
    EXPECT_EQ(page.Field("score"), "0 Points");
}

// Ticks can fall between any of these calls, so the test checks only the final page and its
// alerts, not the state on the way.
TEST(Completion, WithTheRealTimerTheNextTickCompletes) {
    GamePage page(Level::Two, {.real_timer = true});
    page.SetField("score", "9500 Points");
    page.Place("Layer1", 700, 108);
    // Whichever comes first, a tick's draw steps right and the award's draw shows the hamburger.
    page.ScriptValues(std::vector<double>(40, 0.3));
    page.Press('x');
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(page.TakeAlerts(), (std::vector<std::string>{kComplete, kInstructions, kBeReady}));
}

// On this level the point is added before the test, the reverse of Level I's phase switch: 'a'
// makes 9999 and passes quietly, 'd' makes 10000 and completes in the same key press.
TEST(Completion, TheStepThatMakes10000CompletesAtOnce) {
    GamePage page(Level::Two);
    page.SetField("score", "9998 Points");
    page.Press('a'); // 9999
    EXPECT_TRUE(page.Alerts().empty());
    page.Press('d'); // the point comes first: the step begins at 10000
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(page.TakeAlerts(), (std::vector<std::string>{kComplete, kInstructions, kBeReady}));
}

// The lives and the level are read from the new page, so they show its starting values and not
// what the loss left behind.
TEST(LastLife, ReturnsToLevelOneWithOnlyTheLostAlert) {
    GamePage page(Level::Two);
    page.SetField("lifes", "1 Lives left");
    page.SetField("score", "700 Points");
    page.Place("Layerdino2", 580, 520);
    const auto start = page.History().size();
    page.Press('x');
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(HistorySince(page, start),
              (std::vector<std::string>{"alert " + kLost, "load PICTURE2.HTML"}));
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
    EXPECT_EQ(page.Field("Level"), "1");
}

TEST(LastLife, TheResetRunsBeforeTheLevelOnePageReplacesThisOne) {
    // Read in the same script as the loss, before the navigation it asked for takes effect.
    GamePage page(Level::Two);
    page.SetField("lifes", "1 Lives left");
    page.SetField("score", "700 Points");
    page.Place("Layer9", 20, 400);
    page.Run("document.getElementById('Layer9').style.backgroundImage = 'url(Thief1)'");
    page.Place("Layerdino2", 580, 520);
    EXPECT_EQ(page.Eval("(function () {"
                        " loselife();"
                        " var f = document.forms.form1, t = document.getElementById('Layer9');"
                        " return [f.score.value, f.lifes.value, t.style.left, t.style.top,"
                        "  t.style.backgroundImage.indexOf('Thief2') >= 0,"
                        "  document.getElementById('Layerdino2').style.left].join('|');"
                        "})()"),
              "0 Points|0 Lives left|300px|108px|true|700px");
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(page.TakeAlerts(), std::vector<std::string>{kLost});
}

TEST(StartNewGame, ShowsTheInstructionsAndBeReadyThenLevelOne) {
    GamePage page(Level::Two);
    page.SetField("score", "5000 Points");
    const auto start = page.History().size();
    page.ClickElementWithXdotool(1, "document.querySelector('input[value=\"Start New Game\"]')");
    ASSERT_TRUE(page.WaitForPage("PICTURE2.HTML"));
    EXPECT_EQ(HistorySince(page, start),
              (std::vector<std::string>{"alert " + kInstructions, "alert " + kBeReady,
                                        "load PICTURE2.HTML"}));
    EXPECT_EQ(page.Field("score"), "0 Points");
}

} // namespace
} // namespace marrowbay::testing
