// SPDX-License-Identifier: MIT
// Level I: the two phases, eating, the award, lost lives, the end of a game and completion.

#include "tests/support/game_page.h"
#include "tests/support/param_name.h"
#include "tests/support/program_facts.h"
#include "tests/support/start_tables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// The alert texts are compared whole, so every space, line break and letter here has to match what
// the page shows. A change to the page's wording needs the same change here.
const std::string kWellDone =
    "WELL DONE \n\n Now you have got 15,000 Points. \n\n You have enough energy to Eat the fishes "
    "\n\n Eat them all to Complete this Level \n\n But avoid Tiger & Dinosaurs \n\n ";
const std::string kComplete = "You have eated all the Fishes. \n\n Now the Level is COMPLETE.";
const std::string kLost =
    "You were killed and you have no life left \n\n Play with full attentions. \n\n Try to avoid "
    "places with large number of fishes.\n\n !!!! Good Luck Next Time !!!! \n\n";
const std::string kInstructions =
    "GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n Press \"W\" and \"S\" "
    "to move up and down \n\n You get points on whenever your dog moves \n\n And a award of 1000 "
    "points when you take the Red Berry. \n\n Avoid the fishes else you will be killed. \n\n ";
const std::string kBeReady = "Be Ready \n\n New Game will start now.";

// The dog is not in this table: the last-life test checks the whole table while the dog stands
// away from its start. The threshold cases that do not switch check it as well.
const std::vector<Sprite> kCreaturesAtStart = MoversOf(kLevelOneStart);

// The switch to phase 2 puts a dinosaur and a cat on the same corner, one pair at (100, 500) and
// one at (700, 500). The cats are Layer2 and Layer3 with a new picture and a new size: Layer2 is
// 45 by 35 in phase 1 and 80 by 40 here.
const std::vector<Sprite> kPhaseTwo = {
    {"Layerdino1", {100, 500, 120, 90}, "Bigdino2r.gif"},
    {"Layerdino2", {700, 500, 120, 90}, "Bigdino2l.gif"},
    {"Layer2", {100, 500, 80, 40}, "Cat1r.gif"},
    {"Layer3", {700, 500, 80, 40}, "Cat1l.gif"},
};

// Checks place, picture and visibility with EXPECT, so one wrong sprite does not hide the next;
// the trace adds the sprite's id to a failure. It reads places as they are now, so it fits only
// where no tick has moved the creatures since they were set.
void ExpectSprites(GamePage& page, const std::vector<Sprite>& sprites) {
    for (const auto& sprite : sprites) {
        SCOPED_TRACE(sprite.id);
        EXPECT_EQ(page.BoxOf(sprite.id), sprite.box);
        EXPECT_EQ(page.Picture(sprite.id), sprite.picture);
        EXPECT_TRUE(page.Visible(sprite.id));
    }
}

// Reaches phase 2 through the page's own switch. The key is 'x' because it takes no step: the dog
// stays at (100, 60) and the score at 15001. TakeAlerts also empties the list, so callers can
// later expect no alerts or only their own. A failed ASSERT leaves this helper only; the calling
// test goes on.
void EnterPhaseTwo(GamePage& page) {
    page.SetField("score", "15001 Points");
    page.Press('x');
    ASSERT_EQ(page.TakeAlerts(), std::vector<std::string>{kWellDone});
    ASSERT_EQ(page.Field("Level"), "2");
}

// The score is set before the key is pressed. The last two fields hold what the same key press
// leaves, so they show both whether it scored a point and whether it moved the dog.
struct ThresholdCase {
    std::string name;
    std::string score;
    char key;
    bool switches;
    std::string score_after;
    Box dog_after;
};

class PhaseThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// Pins the order inside one key press: the score is tested first, then the step adds its point.
// From 15000, 'd' ends at 15001 without a switch; from 15001, 's' switches and then ends at 15002
// with the dog 50 pixels lower.
TEST_P(PhaseThreshold, AScoreAbove15000SwitchesOnAnyKeyBeforeThatKeysPoint) {
    const auto& c = GetParam();
    GamePage page(Level::One);
    page.SetField("score", c.score);
    page.Press(c.key);
    EXPECT_EQ(page.Field("score"), c.score_after);
    EXPECT_EQ(page.BoxOf("Layer1"), c.dog_after);
    if (c.switches) {
        EXPECT_EQ(page.Alerts(), std::vector<std::string>{kWellDone});
        EXPECT_EQ(page.Field("Level"), "2");
        ExpectSprites(page, kPhaseTwo);
        // Everything else stays as it was.
        for (const auto& sprite : kCreaturesAtStart) {
            // These four are the sprites the switch moves, and kPhaseTwo has just covered them.
            // rfind with position 0 matches only at the start of the id, so it works as a "begins
            // with" test.
            if (sprite.id != "Layer2" && sprite.id != "Layer3" &&
                sprite.id.rfind("Layerdino", 0) != 0) {
                EXPECT_EQ(page.BoxOf(sprite.id), sprite.box) << sprite.id;
            }
        }
        EXPECT_EQ(page.BoxOf("Layeraward"), (Box{700, 107, 73, 48}));
        EXPECT_EQ(page.Field("lifes"), "5 Lives left");
        const auto events = page.Events();
        bool focused = false;
        // Walks back from the newest event and stops at the last alert, so only a focus that came
        // after the alert counts. One from before it would not show that the page takes keys again
        // once the alert is closed.
        for (auto it = events.rbegin(); it != events.rend() && it->kind != "alert"; ++it) {
            focused = focused || it->kind == "focus";
        }
        EXPECT_TRUE(focused) << "no focus after the alert";
    } else {
        EXPECT_TRUE(page.Alerts().empty());
        EXPECT_EQ(page.Field("Level"), "1");
        ExpectSprites(page, kCreaturesAtStart);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Score, PhaseThreshold,
    ::testing::Values(
        ThresholdCase{
            "Exactly15000Stays", "15000 Points", 'x', false, "15000 Points", {100, 60, 35, 35}},
        // The step's point makes 15001, but the test came before it.
        ThresholdCase{
            "StepFrom15000Stays", "15000 Points", 'd', false, "15001 Points", {150, 60, 35, 35}},
        ThresholdCase{"NonStepKeyAt15001Switches",
                      "15001 Points",
                      'x',
                      true,
                      "15001 Points",
                      {100, 60, 35, 35}},
        ThresholdCase{"StepKeyAt15001Switches",
                      "15001 Points",
                      's',
                      true,
                      "15002 Points",
                      {100, 110, 35, 35}},
        ThresholdCase{"UpperCaseAt20000Switches",
                      "20000 Points",
                      'D',
                      true,
                      "20000 Points",
                      {100, 60, 35, 35}}),
    ParamName{});

// The score is still 15001 at the second key, so the score alone would switch again. Something
// else has to hold it back, and the cat's place shows that it does.
TEST(PhaseThreshold, TheSwitchHappensOnceAndNotAgainOnTheNextKey) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.Place("Layer2", 300, 200); // the cat walks; a second switch would put it back
    page.Press('x');
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.BoxOf("Layer2"), (Box{300, 200, 80, 40}));
}

TEST(Eating, TwoFishesInOneTestRaiseEatenByTwoWithoutSoundOrHarm) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    const auto soundsBefore = page.Sounds().size();
    page.Place("Layer4", 110, 70);
    page.MeetAt("Layer9", 80, 50);
    EXPECT_EQ(page.Field("Eaten"), "2");
    for (const char* id : {"Layer4", "Layer9"}) {
        EXPECT_FALSE(page.Visible(id)) << id;
        EXPECT_EQ(page.BoxOf(id), (Box{405, 1, 45, 35})) << id;
    }
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
    EXPECT_EQ(page.Sounds().size(), soundsBefore);
    EXPECT_TRUE(page.Alerts().empty());
}

// Before the tick the fish's top edge at 110 is below the dog's bottom edge at 95, so there is no
// contact yet. It is eaten only if the tick tests for contact after the mover's step.
TEST(Eating, TheTickEatsToo) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.Place("Layer11", 100, 110); // one step down from the dog's box: 110 - 50 = 60
    page.TickWith({{"Layer11", Draw::Up}});
    EXPECT_EQ(page.Field("Eaten"), "1");
    EXPECT_FALSE(page.Visible("Layer11"));
    EXPECT_EQ(page.BoxOf("Layer11"), (Box{405, 1, 45, 35}));
}

TEST(Eating, InPhaseOneAFishKills) {
    GamePage page(Level::One);
    page.MeetAt("Layer4", 110, 70);
    EXPECT_EQ(page.Field("Eaten"), "0");
    EXPECT_TRUE(page.Visible("Layer4"));
    EXPECT_EQ(page.Field("lifes"), "4 Lives left");
}

TEST(Eating, AParkedFishLeavesTheWallOnlyToTheLeftAndIsCountedAgain) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.MeetAt("Layer6", 100, 60);
    ASSERT_EQ(page.Field("Eaten"), "1");
    for (Draw draw : {Draw::Right, Draw::Down, Draw::Up}) {
        page.TickWith({{"Layer6", draw}});
        EXPECT_EQ(page.BoxOf("Layer6"), (Box{405, 1, 45, 35}));
    }
    page.TickWith({{"Layer6", Draw::Left}});
    EXPECT_EQ(page.BoxOf("Layer6"), (Box{355, 1, 45, 35}));
    EXPECT_FALSE(page.Visible("Layer6"));

    // It wanders like any fish, hidden, and the dog meets it again.
    page.MeetAt("Layer1", 340, 20);
    EXPECT_EQ(page.Field("Eaten"), "2");
    EXPECT_EQ(page.BoxOf("Layer6"), (Box{405, 1, 45, 35}));
}

TEST(Eating, From8To10WithoutAStepAt9DoesNotComplete) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.SetField("Eaten", "8");
    page.Place("Layer7", 110, 70);
    page.MeetAt("Layer8", 80, 50);
    ASSERT_EQ(page.Field("Eaten"), "10");
    page.Press('d');
    page.TickWith({{"Layer5", Draw::Left}});
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.Field("Eaten"), "10");
    EXPECT_EQ(page.CurrentKey(), kFirstPageKey);
}

TEST(Eating, TheCatsAndBigDinosaursStayDeadlyInPhaseTwo) {
    for (const char* id : {"Layer2", "Layer3", "Layerdino1", "Layerdino2"}) {
        SCOPED_TRACE(id);
        GamePage page(Level::One);
        EnterPhaseTwo(page);
        page.MeetAt(id, 90, 50);
        EXPECT_EQ(page.Field("lifes"), "4 Lives left");
        EXPECT_EQ(page.Field("Eaten"), "0");
        EXPECT_TRUE(page.Visible(id));
    }
}

// History holds alerts and page loads in one sequence, which is how the test proves that the load
// comes after the three alerts. Only the last four entries are compared, since entering phase 2
// has already added its own alert.
TEST(Completion, AStepBeginningAt9ShowsTheAlertsInOrderThenTheLevelTwoPage) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.SetField("Eaten", "9");
    // Layer2's draw makes the first step of the tick; navigation follows once the tick is over.
    page.TickWith({{"Layer2", Draw::Right}});
    ASSERT_TRUE(page.WaitForPage("LEVEL2.HTML"));
    const auto history = page.History();
    const std::vector<std::string> tail(history.end() - 4, history.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"alert " + kComplete, "alert " + kInstructions,
                                              "alert " + kBeReady, "load LEVEL2.HTML"}));
    // The Level II page starts from its own values.
    EXPECT_EQ(page.BoxOf("Layer0"), (Box{400, 500, 144, 130}));
    EXPECT_EQ(page.Field("score"), "0 Points");
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
}

// The level's completion: its three alerts, and then the Level II page.
void ExpectLevelComplete(GamePage& page) {
    ASSERT_TRUE(page.WaitForPage("LEVEL2.HTML"));
    EXPECT_EQ(page.TakeAlerts(), (std::vector<std::string>{kComplete, kInstructions, kBeReady}));
}

TEST(Completion, TheDogsOwnStepCompletesToo) {
    GamePage page(Level::One);
    page.SetField("Eaten", "9"); // also in phase 1: only the count matters
    page.Press('d');
    ASSERT_NO_FATAL_FAILURE(ExpectLevelComplete(page));
}

TEST(Completion, AnEatenFishMetAgainAfterEightCompletesTheLevel) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.SetField("Eaten", "8");
    page.MeetAt("Layer10", 110, 70);
    ASSERT_EQ(page.Field("Eaten"), "9");
    page.Press('s');
    ASSERT_NO_FATAL_FAILURE(ExpectLevelComplete(page));
}

TEST(LastLife, ResetsTheCountersAndCreaturesLeavesTheDogAndShowsZeroLives) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.SetField("Eaten", "3");
    page.MeetAt("Layer4", 100, 60); // eaten: hidden and parked
    page.Place("Layer7", 250, 250);
    page.Place("Layer1", 200, 160);
    page.SetField("lifes", "1 Lives left");
    page.MeetAt("Layerdino1", 180, 150);

    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kLost});
    EXPECT_EQ(page.Field("score"), "0 Points");
    EXPECT_EQ(page.Field("lifes"), "0 Lives left");
    EXPECT_EQ(page.Field("Level"), "1");
    EXPECT_EQ(page.Field("Eaten"), "0");
    ExpectSprites(page, kCreaturesAtStart);
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{200, 160, 35, 35}));
    EXPECT_EQ(page.Effects(), std::vector<std::string>{"Eat2.wav"});

    // The dog cannot move, though it turns.
    page.Press('a');
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{200, 160, 35, 35}));
    EXPECT_EQ(page.Picture("Layer1"), "Dogl");
    EXPECT_EQ(page.Field("score"), "0 Points");

    // The creatures go on, and the next touch brings the same alert and the same reset.
    page.TakeAlerts();
    page.Place("Layer5", 210, 150);
    page.TickWith({{"Layer6", Draw::Up}});
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kLost});
    EXPECT_EQ(page.Field("lifes"), "0 Lives left");
    EXPECT_EQ(page.BoxOf("Layer5"), (Box{500, 308, 45, 35}));
    EXPECT_EQ(page.BoxOf("Layer6"), (Box{600, 308, 45, 35}));
}

// Only the award's left and top are used, so the cases leave out its width and height.
struct ReviveCase {
    std::string name;
    Box award;
    Box dog_after;
};

class LostLife : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(LostLife, TheDogComesBackOnTheAwardSpotThatTheAwardDoesNotHold) {
    const auto& c = GetParam();
    GamePage page(Level::One);
    page.Place("Layeraward", c.award.left, c.award.top);
    page.Place("Layer1", 300, 200);
    page.MeetAt("Layer8", 310, 210);
    EXPECT_EQ(page.Field("lifes"), "4 Lives left");
    EXPECT_EQ(page.BoxOf("Layer1"), c.dog_after);
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.Effects(), std::vector<std::string>{"Eat2.wav"});
    EXPECT_EQ(page.BoxOf("Layer8"), (Box{310, 210, 45, 35})) << "a lost life moves no creature";
}

INSTANTIATE_TEST_SUITE_P(
    AwardSpots, LostLife,
    ::testing::Values(ReviveCase{"AwardAtLeft", {100, 60}, {700, 107, 35, 35}},
                      ReviveCase{"AwardAtRight", {700, 107}, {100, 60, 35, 35}},
                      // Any award left but 100 counts as the right-hand spot.
                      ReviveCase{"AwardElsewhere", {300, 300}, {100, 60, 35, 35}}),
    ParamName{});

// The step takes Layer5 from 240 to 190, and the dog reaches down to 195, so they overlap by 5
// pixels. The award is still at (700, 107), which sends the dog to (100, 60).
TEST(LostLife, TheTickTakesALifeWhenAMoverStepsOntoTheDog) {
    GamePage page(Level::One);
    page.Place("Layer1", 300, 160);
    page.Place("Layer5", 300, 240); // a step up overlaps the dog
    page.TickWith({{"Layer5", Draw::Up}});
    EXPECT_EQ(page.Field("lifes"), "4 Lives left");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{100, 60, 35, 35}));
}

struct ReachCase {
    std::string name;
    int dx; // dog minus award
    int dy;
    bool taken;
};

class AwardReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AwardReach, TheTopLeftCornersMustBeWithin24PixelsOnBothAxes) {
    const auto& c = GetParam();
    GamePage page(Level::One);
    page.Place("Layer1", 700 + c.dx, 107 + c.dy);
    if (c.taken) {
        page.Script({Draw::Banana});
    }
    page.Press('x');
    if (c.taken) {
        EXPECT_EQ(page.Field("score"), "1000 Points");
        EXPECT_EQ(page.LookOf("Layeraward"), (Look{{100, 60, 73, 48}, "Banana"}));
        EXPECT_EQ(page.Effects(), std::vector<std::string>{"Take2.wav"});
    } else {
        EXPECT_EQ(page.Field("score"), "0 Points");
        EXPECT_EQ(page.BoxOf("Layeraward"), (Box{700, 107, 73, 48}));
        EXPECT_TRUE(page.Effects().empty());
    }
    EXPECT_TRUE(page.Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Corners, AwardReach,
    ::testing::Values(ReachCase{"Same", 0, 0, true}, ReachCase{"Both24", 24, 24, true},
                      ReachCase{"BothMinus24", -24, -24, true}, ReachCase{"Right25", 25, 0, false},
                      ReachCase{"Left25", -25, 0, false}, ReachCase{"Down25", 0, 25, false},
                      ReachCase{"Up25", 24, -25, false}),
    ParamName{});

TEST(Award, TheStepThatReachesItTakesItAndTheAwardAlternatesItsSpots) {
    GamePage page(Level::One);
    page.Place("Layer1", 650, 100);
    page.Script({Draw::Hamburg});
    page.Press('d'); // to (700, 100)
    EXPECT_EQ(page.Field("score"), "1001 Points");
    EXPECT_EQ(page.LookOf("Layeraward"), (Look{{100, 60, 73, 48}, "Hamburg"}));

    page.Place("Layer1", 120, 80);
    page.Script({Draw::Berry});
    page.Press('x');
    EXPECT_EQ(page.Field("score"), "2001 Points");
    EXPECT_EQ(page.LookOf("Layeraward"), (Look{{700, 107, 73, 48}, "Berry"}));
}

struct PictureCase {
    std::string name;
    Draw before; // the last step draw of the tick before
    Draw picture_draw;
    std::string picture;
    Box layer2_after; // when its first draw of the next tick is a 101
};

class AwardPicture : public ::testing::TestWithParam<PictureCase> {};

// Movers and award share one remembered choice. The first tick sets it, the award's draw replaces
// it or, with a zero, keeps it, and Layer2's repeat then shows what it holds. In the Berry case a
// right step comes first, but the award's draw leaves "left", so Layer2 goes from 100 to 50.
TEST_P(AwardPicture, TheDrawSharesTheStepChoiceAndAZeroLeavesIt) {
    const auto& c = GetParam();
    GamePage page(Level::One);
    page.TickWith({{"Layerdino2", c.before}});
    page.Place("Layer1", 700, 107);
    page.Script({c.picture_draw});
    page.Press('x');
    EXPECT_EQ(page.Picture("Layeraward"), c.picture);

    // The award's draw, or the choice it left, is what a 101 repeats next.
    page.TickWith({{"Layer2", Draw::Repeat}});
    EXPECT_EQ(page.BoxOf("Layer2"), c.layer2_after);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, AwardPicture,
    ::testing::Values(
        PictureCase{"Hamburg", Draw::Right, Draw::Hamburg, "Hamburg", {100, 308, 45, 35}},
        PictureCase{"Banana", Draw::None, Draw::Banana, "Banana", {150, 308, 45, 35}},
        PictureCase{"Berry", Draw::Right, Draw::Berry, "Berry", {50, 308, 45, 35}},
        // r = 0 keeps the choice: a right step's choice shows the banana ...
        PictureCase{"ZeroAfterRight", Draw::Right, Draw::Keep, "Banana", {150, 308, 45, 35}},
        PictureCase{"ZeroAfterLeft", Draw::Left, Draw::Keep, "Berry", {50, 308, 45, 35}},
        PictureCase{"ZeroAfterNone", Draw::None, Draw::Keep, "Hamburg", {100, 308, 45, 35}},
        // ... and a down or up choice leaves the picture as it was.
        PictureCase{"ZeroAfterDown", Draw::Down, Draw::Keep, "Berry", {100, 358, 45, 35}},
        PictureCase{"ZeroAfterUp", Draw::Up, Draw::Keep, "Berry", {100, 258, 45, 35}}),
    ParamName{});

// The score drops to 0 while Level stays at 2, so the phase does not follow the score back down.
// Only the dog, the score and the lives restart; Layer6 stays at (650, 250) and the count at 3.
TEST(StartNewGame, InPhaseTwoItRestartsScoreAndLivesAndKeepsThePhase) {
    GamePage page(Level::One);
    EnterPhaseTwo(page);
    page.SetField("Eaten", "3");
    page.SetField("lifes", "2 Lives left");
    page.Place("Layer1", 500, 600);
    page.Place("Layer6", 650, 250);
    page.ClickElementWithXdotool(1, "document.querySelector('input[value=\"Start New Game\"]')");
    EXPECT_EQ(page.Alerts(), (std::vector<std::string>{kInstructions, kBeReady}));
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{100, 60, 35, 35}));
    EXPECT_EQ(page.Field("score"), "0 Points");
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
    EXPECT_EQ(page.Field("Level"), "2");
    EXPECT_EQ(page.Field("Eaten"), "3");
    EXPECT_EQ(page.BoxOf("Layer6"), (Box{650, 250, 45, 35}));
    ExpectSprites(page, kPhaseTwo);
}

// 'x' earns no point of its own, so the 1000 comes from the award alone.
TEST(StartNewGame, WithTheAwardOnTheDogsSpotTheNextNonStepKeyTakesIt) {
    GamePage page(Level::One);
    page.Place("Layeraward", 100, 60);
    page.SetField("lifes", "0 Lives left");
    page.Run("newgame()");
    page.TakeAlerts();
    page.Script({Draw::Berry});
    page.Press('x');
    EXPECT_EQ(page.Field("score"), "1000 Points");
    EXPECT_EQ(page.BoxOf("Layeraward"), (Box{700, 107, 73, 48}));
}

} // namespace
} // namespace marrowbay::testing
