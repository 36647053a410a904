// SPDX-License-Identifier: MIT
// The board: start tables, the step function with its obstacle and bounds, the random step
// choice, and the dog's step on a key press.

#include "tests/support/game_page.h"
#include "tests/support/param_name.h"
#include "tests/support/start_tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

const std::string kHouseAlert =
    "Your House was destroyed. \n\nSo your score was reset to zero  \n\n Play with full "
    "attentions. \n\n Try to understand the pattern of movement of Dinosaurs.\n\n !!!! Good Luck "
    "Next Time !!!! \n\n";

class StartTable : public ::testing::TestWithParam<Level> {};

TEST_P(StartTable, EverySpriteHasItsBoxPictureAndStackingInTableOrder) {
    GamePage page(GetParam());
    const auto& table = GetParam() == Level::One ? kLevelOneStart : kLevelTwoStart;
    std::string order;
    for (const auto& sprite : table) {
        SCOPED_TRACE(sprite.id);
        EXPECT_EQ(page.BoxOf(sprite.id), sprite.box);
        EXPECT_EQ(page.Picture(sprite.id), sprite.picture);
        EXPECT_TRUE(page.Visible(sprite.id));
        const std::string style = "getComputedStyle(document.getElementById('" + sprite.id + "'))";
        EXPECT_EQ(page.Eval(style + ".position"), "absolute");
        EXPECT_EQ(page.Eval(style + ".zIndex"), "1");
        EXPECT_EQ(page.Eval(style + ".overflow"), "visible");
        // Where the engine really draws it: the page's own pixels, not scaled.
        EXPECT_EQ(page.Eval("(function (r) { return [r.left, r.top, r.width, r.height].join(); })"
                            "(document.getElementById('" +
                            sprite.id + "').getBoundingClientRect())"),
                  std::to_string(sprite.box.left) + "," + std::to_string(sprite.box.top) + "," +
                      std::to_string(sprite.box.width) + "," + std::to_string(sprite.box.height));
        order += (order.empty() ? "" : ",") + sprite.id;
    }
    // Equal z-index: the later element is drawn over the earlier one.
    EXPECT_EQ(page.Eval("Array.prototype.map.call(document.querySelectorAll('div[id^=Layer]'),"
                        " function (e) { return e.id; }).join()"),
              order);
    // Gathered on one spot, each sprite is drawn over every one before it in the table.
    for (const auto& sprite : table) {
        page.Place(sprite.id, 850, 600);
    }
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        EXPECT_EQ(page.Eval("document.elementFromPoint(860, 610).id"), it->id);
        page.Run("document.getElementById('" + it->id + "').style.visibility = 'hidden'");
    }
}

INSTANTIATE_TEST_SUITE_P(BothPages, StartTable, ::testing::Values(Level::One, Level::Two));

struct BoundsCase {
    std::string name;
    PageOptions screen;
    Box start; // of Layer2, a fish far from the wall
    Draw draw;
    std::vector<int> after; // left or top after each of three ticks
    bool horizontal;
};

class StepBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(StepBounds, AStepLeavingTheBoundsOnItsAxisLeavesTheSpriteWhereItIs) {
    const auto& c = GetParam();
    GamePage page(Level::One, c.screen);
    page.Place("Layer2", c.start.left, c.start.top);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        page.TickWith({{"Layer2", c.draw}});
        const Box box = page.BoxOf("Layer2");
        seen.push_back(c.horizontal ? box.left : box.top);
        EXPECT_EQ(c.horizontal ? box.top : box.left, c.horizontal ? c.start.top : c.start.left)
            << "the other axis moved";
    }
    EXPECT_EQ(seen, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, StepBounds,
    ::testing::Values(
        // From 150 the smallest left reached is 50: 0 is not above 1.
        BoundsCase{"LeftEdge", {}, {150, 308}, Draw::Left, {100, 50, 50}, true},
        BoundsCase{"TopEdge", {}, {250, 150}, Draw::Up, {100, 50, 50}, false},
        // W = 1024 - 50 = 974: 950 is inside, 1000 is not.
        BoundsCase{"RightEdge", {}, {850, 308}, Draw::Right, {900, 950, 950}, true},
        // H = 768 - 100 = 668: 650 is inside, 700 is not.
        BoundsCase{"BottomEdge", {}, {100, 550}, Draw::Down, {600, 650, 650}, false},
        // The bounds follow the screen, not the window: W = 750, H = 500.
        BoundsCase{"SmallScreenRight",
                   {.screen_width = 800, .screen_height = 600},
                   {600, 308},
                   Draw::Right,
                   {650, 700, 700},
                   true},
        BoundsCase{"SmallScreenBottom",
                   {.screen_width = 800, .screen_height = 600},
                   {100, 350},
                   Draw::Down,
                   {400, 450, 450},
                   false}),
    ParamName{});

struct ObstacleCase {
    std::string name;
    Box start; // of Layer4, a fish 45 x 35
    Draw draw;
    Box after;
};

class Obstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(Obstacle, OnlyTheTargetBoxIsTestedAndEdgesDoNotOverlap) {
    // The wall stands at (400, 0), 90 x 400.
    GamePage page(Level::One);
    page.Place("Layer4", GetParam().start.left, GetParam().start.top);
    page.TickWith({{"Layer4", GetParam().draw}});
    EXPECT_EQ(page.BoxOf("Layer4"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Wall, Obstacle,
    ::testing::Values(
        // From inside the wall to a box whose right edge touches the wall's left edge.
        ObstacleCase{"StepOutToTouchingIsAllowed", {405, 200}, Draw::Left, {355, 200, 45, 35}},
        ObstacleCase{"StepToTouchingIsAllowed", {305, 200}, Draw::Right, {355, 200, 45, 35}},
        ObstacleCase{"StepIntoTheWallIsBlocked", {355, 200}, Draw::Right, {355, 200, 45, 35}},
        // Below the wall: a top of 400 touches its bottom edge at 400.
        ObstacleCase{"TouchingTheBottomIsAllowed", {420, 450}, Draw::Up, {420, 400, 45, 35}},
        ObstacleCase{"StepUpIntoTheWallIsBlocked", {420, 400}, Draw::Up, {420, 400, 45, 35}},
        // Inside the wall every step whose target still overlaps it is refused.
        ObstacleCase{"InsideStaysInside", {405, 1}, Draw::Down, {405, 1, 45, 35}},
        ObstacleCase{"PastTheRightEdgeIsAllowed", {445, 200}, Draw::Right, {495, 200, 45, 35}}),
    ParamName{});

struct FacingCase {
    std::string name;
    Level level;
    std::string phase; // the Level field
    std::string id;
    Box start;
    Draw draw;
    std::string picture;
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(Facing, TheStepsSidewaysChooseThePictureAndVerticalStepsKeepIt) {
    const auto& c = GetParam();
    GamePage page(c.level);
    page.SetField("Level", c.phase);
    page.Place(c.id, c.start.left, c.start.top);
    page.TickWith({{c.id, c.draw}});
    EXPECT_EQ(page.Picture(c.id), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    ByPagePhaseAndSprite, Facing,
    ::testing::Values(
        FacingCase{"FishDownKeeps", Level::One, "1", "Layer3", {200, 200}, Draw::Down, "Fish2"},
        FacingCase{"FishUpKeeps", Level::One, "1", "Layer5", {500, 200}, Draw::Up, "Fish2"},
        FacingCase{"FishRight", Level::One, "1", "Layer3", {200, 200}, Draw::Right, "Fish1"},
        FacingCase{"FishLeft", Level::One, "1", "Layer2", {100, 200}, Draw::Left, "Fish2"},
        // The step into the wall is refused, but the fish turns all the same.
        FacingCase{
            "RefusedStillTurns", Level::One, "1", "Layer5", {355, 200}, Draw::Right, "Fish1"},
        // ... and so does one at the edge of the screen.
        FacingCase{"RefusedAtEdgeTurns", Level::One, "1", "Layer4", {50, 200}, Draw::Left, "Fish2"},
        FacingCase{
            "SmallDinoLeft", Level::One, "1", "Layerdino1", {100, 500}, Draw::Left, "Dino1l.gif"},
        FacingCase{
            "SmallDinoRight", Level::One, "1", "Layerdino2", {700, 500}, Draw::Right, "Dino1r.gif"},
        FacingCase{"BigDinoInPhase2",
                   Level::One,
                   "2",
                   "Layerdino2",
                   {700, 500},
                   Draw::Right,
                   "Bigdino2r.gif"},
        FacingCase{"CatInPhase2", Level::One, "2", "Layer2", {100, 500}, Draw::Right, "Cat1r.gif"},
        FacingCase{
            "CatLeftInPhase2", Level::One, "2", "Layer3", {700, 500}, Draw::Left, "Cat1l.gif"},
        FacingCase{
            "FishStaysFishInPhase2", Level::One, "2", "Layer4", {300, 200}, Draw::Left, "Fish2"},
        FacingCase{"ThiefLeft", Level::Two, "1", "Layer2", {100, 8}, Draw::Left, "Thief2"},
        FacingCase{"ThiefRight", Level::Two, "1", "Layer3", {200, 8}, Draw::Right, "Thief1"},
        FacingCase{"ThiefDownKeeps", Level::Two, "1", "Layer3", {200, 8}, Draw::Down, "Thief2"},
        FacingCase{"LevelTwoDinoLeft",
                   Level::Two,
                   "1",
                   "Layerdino1",
                   {100, 400},
                   Draw::Left,
                   "Bigdino2l.gif"}),
    ParamName{});

TEST(StepChoice, ADrawOf101RepeatsThePreviousChoiceEvenOfAnotherSprite) {
    GamePage page(Level::One);
    page.TickWith({{"Layer2", Draw::Right}, {"Layer3", Draw::Repeat}});
    EXPECT_EQ(page.BoxOf("Layer2").left, 150);
    EXPECT_EQ(page.BoxOf("Layer3").left, 250) << "Layer3 reused Layer2's right step";

    // The choice lasts from one tick to the next: Layerdino2's "no step" was the last one made.
    page.TickWith({{"Layer2", Draw::Repeat}});
    EXPECT_EQ(page.BoxOf("Layer2").left, 150);

    // A choice a dinosaur may not take is still repeated: Layerdino1 repeats Layer11's down,
    // which it may not take.
    page.TickWith({{"Layer11", Draw::Down}, {"Layerdino1", Draw::Repeat}});
    EXPECT_EQ(page.BoxOf("Layer11").top, 457);
    EXPECT_EQ(page.BoxOf("Layerdino1"), (Box{100, 500, 80, 30}));
}

TEST(StepChoice, AFirstDrawOf101MakesNoStep) {
    GamePage page(Level::One);
    page.TickWith({{"Layer2", Draw::Repeat}});
    EXPECT_EQ(page.BoxOf("Layer2"), (Box{100, 308, 45, 35}));
}

TEST(StepChoice, TheRawDrawBoundariesMapToTheirChoices) {
    // r = round(u * 100) + 1: 20 is no step, 21 right, 40 right, 41 left, 60 left, 61 down,
    // 80 down, 81 up, 100 up.
    struct Boundary {
        double u;
        int dx;
        int dy;
    };
    const std::vector<Boundary> boundaries = {
        {0.0, 0, 0},     {0.19, 0, 0},     {0.2, 50, 0},  {0.39, 50, 0}, {0.4, -50, 0},
        {0.59, -50, 0},  {0.6, 0, 50},     {0.79, 0, 50}, {0.8, 0, -50}, {0.99, 0, -50},
        {0.994, 0, -50}, {0.9951, 0, -50}, // 101 repeats the up just drawn
    };
    GamePage page(Level::One);
    for (const auto& b : boundaries) {
        SCOPED_TRACE(b.u);
        page.Place("Layer4", 300, 200);
        std::vector<double> values(12, RandomValueFor(Draw::None));
        values[2] = b.u; // Layer4 draws third
        values[1] = b.u == 0.9951 ? RandomValueFor(Draw::Up) : RandomValueFor(Draw::None);
        page.ScriptValues(values);
        page.Tick();
        EXPECT_EQ(page.BoxOf("Layer4"), (Box{300 + b.dx, 200 + b.dy, 45, 35}));
    }
}

// One mover placed at a start and drawn one direction for one tick: its box after it.
struct StepCase {
    std::string name;
    Level level;
    PageOptions screen;
    std::string id;
    Box start;
    Draw draw;
    Box after;
};

// Places the case's mover at its start and runs one tick in which it draws the case's direction.
void StepOnce(GamePage& page, const StepCase& c) {
    page.Place(c.id, c.start.left, c.start.top);
    page.TickWith({{c.id, c.draw}});
}

class AllowedChoices : public ::testing::TestWithParam<StepCase> {};

TEST_P(AllowedChoices, AChoiceOutsideTheMoversSetMakesNoStep) {
    const auto& c = GetParam();
    GamePage page(c.level, c.screen);
    StepOnce(page, c);
    EXPECT_EQ(page.BoxOf(c.id), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    ByPageAndMover, AllowedChoices,
    ::testing::Values(
        StepCase{"DinoNeverDown",
                 Level::One,
                 {},
                 "Layerdino1",
                 {100, 300},
                 Draw::Down,
                 {100, 300, 80, 30}},
        StepCase{
            "DinoNeverUp", Level::One, {}, "Layerdino2", {700, 300}, Draw::Up, {700, 300, 80, 30}},
        StepCase{
            "DinoRight", Level::One, {}, "Layerdino1", {100, 300}, Draw::Right, {150, 300, 80, 30}},
        StepCase{"BigDinoNeverDown",
                 Level::Two,
                 {},
                 "Layerdino1",
                 {100, 300},
                 Draw::Down,
                 {100, 300, 120, 90}},
        StepCase{"BigDinoNeverUp",
                 Level::Two,
                 {},
                 "Layerdino2",
                 {700, 300},
                 Draw::Up,
                 {700, 300, 120, 90}},
        StepCase{"BigDinoLeft",
                 Level::Two,
                 {},
                 "Layerdino2",
                 {700, 400},
                 Draw::Left,
                 {650, 400, 120, 90}},
        StepCase{"FishUp", Level::One, {}, "Layer6", {600, 308}, Draw::Up, {600, 258, 45, 35}},
        StepCase{
            "ThiefNeverUp", Level::Two, {}, "Layer9", {300, 208}, Draw::Up, {300, 208, 54, 72}},
        StepCase{"ThiefDown", Level::Two, {}, "Layer9", {300, 208}, Draw::Down, {300, 258, 54, 72}},
        StepCase{
            "ThiefLeft", Level::Two, {}, "Layer9", {300, 208}, Draw::Left, {250, 208, 54, 72}}),
    ParamName{});

TEST(Tick, EveryMoverDrawsOnceAndTakesItsStep) {
    GamePage page(Level::One);
    std::map<std::string, Draw> draws;
    for (const auto& id : kMovers) {
        draws[id] = id.rfind("Layerdino", 0) == 0 ? Draw::Left : Draw::Up;
    }
    std::vector<Box> before;
    for (const auto& id : kMovers) {
        before.push_back(page.BoxOf(id));
    }
    page.TickWith(draws);
    for (std::size_t i = 0; i < kMovers.size(); ++i) {
        SCOPED_TRACE(kMovers[i]);
        const bool dino = kMovers[i].rfind("Layerdino", 0) == 0;
        Box expected = before[i];
        (dino ? expected.left : expected.top) -= 50;
        EXPECT_EQ(page.BoxOf(kMovers[i]), expected);
    }
}

class ThiefReturn : public ::testing::TestWithParam<StepCase> {};

TEST_P(ThiefReturn, AMoverWhoseTargetTopPassesHMinus100StartsAgainAtTop1) {
    const auto& c = GetParam();
    GamePage page(c.level, c.screen);
    StepOnce(page, c);
    EXPECT_EQ(page.BoxOf(c.id), c.after);
    EXPECT_TRUE(page.Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    LevelTwo, ThiefReturn,
    ::testing::Values(
        // 1024 x 768: H - 100 = 568. A target top of 558 stays; 608 goes back to the top.
        StepCase{
            "StepsTo558", Level::Two, {}, "Layer2", {100, 508}, Draw::Down, {100, 558, 54, 72}},
        StepCase{
            "PastGoesToTop", Level::Two, {}, "Layer2", {100, 558}, Draw::Down, {100, 1, 54, 72}},
        StepCase{"ExactlyAtIsKept",
                 Level::Two,
                 {},
                 "Layer3",
                 {200, 518},
                 Draw::Down,
                 {200, 568, 54, 72}},
        // A sideways step at a top already past the line also goes back, without moving aside.
        StepCase{
            "SidewaysPast", Level::Two, {}, "Layer8", {700, 580}, Draw::Left, {700, 1, 54, 72}},
        // A screen shorter than 600: the dinosaurs' top of 400 lies past H - 100 = 360.
        StepCase{"ShortScreenDino",
                 Level::Two,
                 {.screen_width = 1024, .screen_height = 560},
                 "Layerdino1",
                 {100, 400},
                 Draw::Right,
                 {100, 1, 120, 90}}),
    ParamName{});

TEST(House, AMoverRunningIntoTheHouseWipesTheScoreAndStaysPut) {
    GamePage page(Level::Two);
    // A thief from (400, 108) walks down six steps to 408 ...
    for (int i = 0; i < 6; ++i) {
        page.TickWith({{"Layer10", Draw::Down}});
    }
    ASSERT_EQ(page.BoxOf("Layer10"), (Box{400, 408, 54, 72}));
    ASSERT_TRUE(page.Alerts().empty());

    // ... and the next step down would overlap the house.
    page.SetField("score", "500 Points");
    page.TickWith({{"Layer10", Draw::Down}});
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kHouseAlert});
    EXPECT_EQ(page.Field("score"), "0 Points");
    EXPECT_EQ(page.BoxOf("Layer10"), (Box{400, 408, 54, 72}));
    // The house alert alone does not ask for the focus back. (The page's own timeout that starts
    // the music may come after it on a slow run.)
    const auto events = page.Events();
    const auto alert = std::find_if(events.rbegin(), events.rend(),
                                    [](const auto& event) { return event.kind == "alert"; });
    ASSERT_NE(alert, events.rend());
    EXPECT_TRUE(std::none_of(events.rbegin(), alert,
                             [](const auto& event) { return event.kind == "focus"; }));

    // 3 points or fewer: nothing shown, the mover still stays.
    page.TakeAlerts();
    page.SetField("score", "3 Points");
    page.TickWith({{"Layer10", Draw::Down}});
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.Field("score"), "3 Points");
    EXPECT_EQ(page.BoxOf("Layer10"), (Box{400, 408, 54, 72}));

    // Each time the score has climbed above 3 again, the next run into the house wipes it.
    page.SetField("score", "4 Points");
    page.TickWith({{"Layer10", Draw::Down}});
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kHouseAlert});
    EXPECT_EQ(page.Field("score"), "0 Points");
}

TEST(House, ADinosaurRunningSidewaysIntoTheHouseWipesTooButTheDogOnlyStops) {
    GamePage page(Level::Two);
    page.SetField("score", "100 Points");
    page.Place("Layerdino2", 550, 450); // 120 x 90, one step right of the house's right edge
    page.TickWith({{"Layerdino2", Draw::Left}});
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kHouseAlert});
    EXPECT_EQ(page.BoxOf("Layerdino2"), (Box{550, 450, 120, 90}));

    page.TakeAlerts();
    page.SetField("score", "100 Points");
    page.Place("Layer1", 550, 550);
    page.Press('a');
    EXPECT_TRUE(page.Alerts().empty()) << "the house rules are for movers only";
    EXPECT_EQ(page.Field("score"), "101 Points");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{550, 550, 36, 36}));
}

struct KeyCase {
    std::string name;
    Level level;
    char key;
    Box after;           // of the dog
    std::string picture; // of the dog
    std::string score;
};

class DogKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DogKeys, LowerCaseWASDStepTheDogWithAPointOtherKeysDoNot) {
    const auto& c = GetParam();
    GamePage page(c.level);
    page.Press(c.key);
    EXPECT_EQ(page.BoxOf("Layer1"), c.after);
    EXPECT_EQ(page.Picture("Layer1"), c.picture);
    EXPECT_EQ(page.Field("score"), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DogKeys,
    ::testing::Values(KeyCase{"w", Level::One, 'w', {100, 10, 35, 35}, "Dogr", "1 Points"},
                      KeyCase{"a", Level::One, 'a', {50, 60, 35, 35}, "Dogl", "1 Points"},
                      KeyCase{"s", Level::One, 's', {100, 110, 35, 35}, "Dogr", "1 Points"},
                      KeyCase{"d", Level::One, 'd', {150, 60, 35, 35}, "Dogr", "1 Points"},
                      KeyCase{"UpperW", Level::One, 'W', {100, 60, 35, 35}, "Dogr", "0 Points"},
                      KeyCase{"UpperA", Level::One, 'A', {100, 60, 35, 35}, "Dogr", "0 Points"},
                      KeyCase{"UpperS", Level::One, 'S', {100, 60, 35, 35}, "Dogr", "0 Points"},
                      KeyCase{"UpperD", Level::Two, 'D', {600, 550, 36, 36}, "Dogr", "0 Points"},
                      KeyCase{"x", Level::One, 'x', {100, 60, 35, 35}, "Dogr", "0 Points"},
                      KeyCase{"Digit", Level::Two, '5', {600, 550, 36, 36}, "Dogr", "0 Points"},
                      KeyCase{"LevelTwoA", Level::Two, 'a', {550, 550, 36, 36}, "Dogl", "1 Points"},
                      KeyCase{
                          "LevelTwoS", Level::Two, 's', {600, 600, 36, 36}, "Dogr", "1 Points"}),
    ParamName{});

TEST(DogKeys, ThePointComesBeforeTheStepSoABlockedStepStillEarnsIt) {
    GamePage page(Level::One);
    page.Place("Layer1", 355, 60); // touching the wall's left edge
    page.Press('d');
    EXPECT_EQ(page.BoxOf("Layer1").left, 355);
    EXPECT_EQ(page.Field("score"), "1 Points");

    page.Place("Layer1", 50, 200); // at the smallest left a step can reach
    page.Press('a');
    EXPECT_EQ(page.BoxOf("Layer1").left, 50);
    EXPECT_EQ(page.Picture("Layer1"), "Dogl");
    EXPECT_EQ(page.Field("score"), "2 Points");
}

TEST(DogKeys, WithNoLivesTheDogTurnsButNeitherMovesNorScores) {
    GamePage page(Level::One);
    page.SetField("lifes", "0 Lives left");
    page.Press('a');
    EXPECT_EQ(page.Picture("Layer1"), "Dogl");
    page.Press('s');
    page.Press('d');
    EXPECT_EQ(page.Picture("Layer1"), "Dogr");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{100, 60, 35, 35}));
    EXPECT_EQ(page.Field("score"), "0 Points");
}

TEST(DogKeys, RealKeyPressesThroughTheXServerStepTheDog) {
    GamePage page(Level::One);
    page.PressWithXdotool("dsaw");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{100, 60, 35, 35}));
    EXPECT_EQ(page.Picture("Layer1"), "Dogl");
    EXPECT_EQ(page.Field("score"), "4 Points");
    page.PressWithXdotool("dd");
    EXPECT_EQ(page.BoxOf("Layer1"), (Box{200, 60, 35, 35}));
    EXPECT_EQ(page.Picture("Layer1"), "Dogr");
    EXPECT_EQ(page.Field("score"), "6 Points");
}

} // namespace
} // namespace marrowbay::testing
