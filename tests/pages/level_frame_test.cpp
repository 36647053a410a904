// SPDX-License-Identifier: MIT
// The frame both level pages share: load sequence, fields, sounds, instructions, right button.

#include "tests/support/game_page.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

// Drives both level pages in a GamePage and checks what the page itself logs: moves, sound
// changes, timers, focus requests and alerts, in the order they came. A test loads a level, acts
// on it by script, key or pointer, then compares the logged events, sounds, alerts or fields with
// fixed texts. Loading already logs two changes to S1.wav, one at once and one from a 2500 ms
// timer. The sound tests therefore let both pass first, and their own sounds start at index 2.
const std::string kInstructionsStart =
    "GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n Press \"W\" and \"S\" "
    "to move up and down \n\n You get points on whenever your dog moves \n\n And a award of 1000 "
    "points when you take the Red Berry. \n\n ";
const std::string kCredit = "Marrowbay Game \n\n By www.marrowbay.example";

// The page's clock is coarse (about a millisecond, with jitter), so a timer may seem to come a
// hair early by it.
constexpr double kClockSlackMs = 5.0;

// Joins kind and detail with one space even when the detail is empty, so a focus request reads
// "focus " with a trailing space. Expected lists must keep that space.
std::vector<std::string> Describe(const std::vector<PageEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        out.push_back(e.kind + " " + e.detail);
    }
    return out;
}

// The kinds of event that follow each alert must include a request for the focus before the
// next alert or the end.
void ExpectFocusAfterEveryAlert(const std::vector<PageEvent>& events) {
    // The inner scan stops at the next alert, so one focus request cannot serve two alerts: alert,
    // alert, focus fails for the first. A log without alerts passes, so callers check the alert
    // list separately.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != "alert") {
            continue;
        }
        bool focused = false;
        for (std::size_t j = i + 1; j < events.size() && events[j].kind != "alert"; ++j) {
            focused = focused || events[j].kind == "focus";
        }
        EXPECT_TRUE(focused) << "no focus after the alert " << events[i].detail;
    }
}

// Counts source changes since the page loaded, the load's own two included, so a caller passes a
// running total and not the number it expects to add. More than the count also satisfies the wait;
// tests that need an exact number check the size afterwards.
bool WaitForSounds(GamePage& page, int count) {
    return page.WaitUntil("__harness.log.filter(function (e) { return e.kind == 'src'; }).length"
                          " >= " +
                          std::to_string(count));
}

// The load's own return to the music comes 2500 ms after it; a test of the schedule starts after.
void LetTheLoadScheduleRunOut(GamePage& page) {
    ASSERT_TRUE(WaitForSounds(page, 2));
}

// The one-shot timer the page set right after giving the sound element this name.
std::string ScheduleAfter(GamePage& page, const std::string& sound) {
    const auto events = page.Events();
    // Only the event directly after the sound counts, and the first match wins, so anything logged
    // between the two hides the timer. Writing the bound as i + 1 keeps an empty log from
    // underflowing. When nothing matches, the returned sentence shows up in the failed comparison.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i].kind == "src" && events[i].detail == sound &&
            events[i + 1].kind == "timeout") {
            return events[i + 1].detail;
        }
    }
    return "no schedule after " + sound;
}

struct LoadCase {
    Level level;
    PageOptions options;
    std::string resize; // what the page asks the window for
};

class LoadSequence : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSequence, MovesResizesStartsMusicFocusesBuffersAndStartsTheTimerInThatOrder) {
    GamePage page(GetParam().level, GetParam().options);
    // The whole log is compared, so an extra, missing or swapped event fails. It has to be read
    // soon after the load: once the 2500 ms timer fires, a second "src S1.wav" joins the list.
    EXPECT_EQ(Describe(page.Events()),
              (std::vector<std::string>{"move 0,0", "resize " + GetParam().resize, "src S1.wav",
                                        "timeout playit() 2500", "focus ", "buffering true",
                                        "interval randmove() 200"}));
    EXPECT_TRUE(page.Alerts().empty()) << "the game starts without an alert";
}

// Options left out keep the PageOptions defaults. The last case sets only the available width to
// 0, which is enough to make the page fall back to the full 800,600 for both dimensions.
INSTANTIATE_TEST_SUITE_P(
    BothPages, LoadSequence,
    ::testing::Values(LoadCase{Level::One, {}, "1024,768"}, LoadCase{Level::Two, {}, "1024,768"},
                      // A panel takes part of the screen: the available size is asked for.
                      LoadCase{Level::One, {.avail_width = 1024, .avail_height = 740}, "1024,740"},
                      // No available size reported: the full screen size instead.
                      LoadCase{Level::Two, {.avail_width = 0, .avail_height = 0}, "1024,768"},
                      LoadCase{Level::One,
                               {.screen_width = 800, .screen_height = 600, .avail_width = 0},
                               "800,600"}));

TEST(Timer, TheLoadStartsTheTickAndTheMusicComesBackAfterItsSchedule) {
    GamePage page(Level::One, {.real_timer = true});
    // The first tick moves the first fish right; every later draw is "no step".
    page.Script({Draw::Right});
    ASSERT_TRUE(page.WaitUntil("document.getElementById('Layer2').style.left == '150px'"));
    ASSERT_TRUE(WaitForSounds(page, 2));
    const auto sounds = page.Sounds();
    EXPECT_EQ(sounds[0].name, "S1.wav");
    EXPECT_EQ(sounds[1].name, "S1.wav");
    // Only a lower bound, here 2495 ms with the slack, because a busy machine can delay a timer by
    // any amount.
    EXPECT_GE(sounds[1].at_ms - sounds[0].at_ms, 2500.0 - kClockSlackMs);
}

// A changed source alone would not prove playback, so the wait also needs the element unpaused and
// its position past 0.1 seconds.
TEST(Music, TheLoadSequencesMusicReallyPlaysThroughTheResAddress) {
    GamePage page(Level::One, {.play_sounds = true});
    EXPECT_TRUE(page.WaitUntil("(function (s) { return !s.paused && s.currentTime > 0.1 &&"
                               " s.src.endsWith('/S1.wav'); })(document.getElementById('sound'))"));
    EXPECT_TRUE(page.EvalBool("document.getElementById('sound').loop"));
}

struct FieldCase {
    std::string score;
    std::string after_d; // the score once the dog has stepped
};

class FieldParsing : public ::testing::TestWithParam<FieldCase> {};

// One step to the right is worth one point. The old suffix is dropped and " Points" written anew:
// "42" becomes "43 Points", and "7 Lives left" becomes "8 Points".
TEST_P(FieldParsing, TheLeadingDigitsAreTheValueAndTheWriteIsNumberPlusPoints) {
    GamePage page(Level::One);
    page.SetField("score", GetParam().score);
    page.Press('d');
    EXPECT_EQ(page.Field("score"), GetParam().after_d);
}

INSTANTIATE_TEST_SUITE_P(Texts, FieldParsing,
                         ::testing::Values(FieldCase{"9 Points", "10 Points"},
                                           FieldCase{"1250 Points", "1251 Points"},
                                           FieldCase{"0 Points", "1 Points"},
                                           FieldCase{"42", "43 Points"},
                                           FieldCase{"7 Lives left", "8 Points"}));

// Both presses go to the same page: the second moves the box from 100 to 150, which shows that the
// key works and that the zero lives held the dog at 100 before. This plain test does not join the
// parameterized cases, which are registered under the Texts prefix.
TEST(FieldParsing, LivesAreReadByTheirLeadingDigits) {
    GamePage page(Level::One);
    page.SetField("lifes", "0 Lives left");
    page.Press('d');
    EXPECT_EQ(page.BoxOf("Layer1").left, 100) << "0 Lives left reads 0: the dog cannot move";
    page.SetField("lifes", "1 Lives left");
    page.Press('d');
    EXPECT_EQ(page.BoxOf("Layer1").left, 150);
}

// A case on one level's page with one text of it: a field's name, an alert's ending.
struct LevelText {
    Level level;
    std::string text;
};

class EatingSoundButton : public ::testing::TestWithParam<LevelText> {};

TEST_P(EatingSoundButton, PlaysTheEatingSoundThenTheMusicAfter700msAndChangesNoCounter) {
    GamePage page(GetParam().level);
    LetTheLoadScheduleRunOut(page);
    const auto before = page.Sounds().size();
    page.ClickElementWithXdotool(1, "document.forms.form1.elements." + GetParam().text);
    ASSERT_TRUE(WaitForSounds(page, static_cast<int>(before) + 2));
    const auto sounds = page.Sounds();
    EXPECT_EQ(sounds[before].name, "Eat2.wav");
    EXPECT_EQ(sounds[before + 1].name, "S1.wav");
    EXPECT_GE(sounds[before + 1].at_ms - sounds[before].at_ms, 700.0 - kClockSlackMs);
    EXPECT_EQ(ScheduleAfter(page, "Eat2.wav"), "playit() 700");
    EXPECT_EQ(page.Field("score"), "0 Points");
    EXPECT_EQ(page.Field("lifes"), "5 Lives left");
    EXPECT_EQ(page.Field("Level"), "1");
    EXPECT_EQ(page.Field("Eaten"), "0");
    EXPECT_TRUE(page.Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(ScoreAndLives, EatingSoundButton,
                         ::testing::Values(LevelText{Level::One, "score"},
                                           LevelText{Level::One, "lifes"},
                                           LevelText{Level::Two, "score"},
                                           LevelText{Level::Two, "lifes"}));

TEST(SoundSchedule, TheAwardSoundGivesWayToTheMusicAfter2500ms) {
    GamePage page(Level::One);
    LetTheLoadScheduleRunOut(page);
    page.Run("EvalSound('Take2.wav')");
    // S1.wav was already the source before EvalSound, so this wait means something only once Run
    // has replaced it with Take2.wav. The size check below would expose a wait that ended too
    // early.
    ASSERT_TRUE(page.WaitUntil("document.getElementById('sound').src.endsWith('S1.wav')"));
    const auto sounds = page.Sounds();
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[2].name, "Take2.wav");
    EXPECT_EQ(sounds[3].name, "S1.wav");
    EXPECT_GE(sounds[3].at_ms - sounds[2].at_ms, 2500.0 - kClockSlackMs);
    EXPECT_EQ(ScheduleAfter(page, "Take2.wav"), "playit() 2500");
}

// Neither sound cancels the other's timer. If the award starts 100 ms after the eating sound, the
// music returns at 700 ms, ending the award, and is set again at 2600 ms. With the load's two that
// makes six source changes.
TEST(SoundSchedule, AnEarlierEatingScheduleCutsALaterAwardSoundShort) {
    GamePage page(Level::One);
    LetTheLoadScheduleRunOut(page);
    page.Run("playSound('Eat2.wav')");
    // The pause must stay well below 700 ms, or the eating sound's timer would fire before the
    // award starts and the order checked below would change.
    page.Spin(100);
    page.Run("EvalSound('Take2.wav')");
    // Both schedules run out: the eating sound's return to the music, then the award's.
    ASSERT_TRUE(WaitForSounds(page, 6));
    const auto sounds = page.Sounds();
    ASSERT_EQ(sounds.size(), 6u);
    EXPECT_EQ(sounds[2].name, "Eat2.wav");
    EXPECT_EQ(sounds[3].name, "Take2.wav");
    EXPECT_EQ(sounds[4].name, "S1.wav") << "the eating sound's schedule ends the award sound";
    EXPECT_EQ(sounds[5].name, "S1.wav");
    EXPECT_GE(sounds[4].at_ms - sounds[2].at_ms, 700.0 - kClockSlackMs);
    // Ties this return to the eating sound's timer: in the example above it comes near 700 ms, far
    // below the 2600 ms at which the award's own timer ends.
    EXPECT_LT(sounds[4].at_ms, sounds[3].at_ms + 2500.0)
        << "the award sound was not cut short: it ran its whole 2500 ms";
    EXPECT_GE(sounds[5].at_ms - sounds[3].at_ms, 2500.0 - kClockSlackMs);
}

class Instructions : public ::testing::TestWithParam<LevelText> {};

TEST_P(Instructions, TheButtonShowsThePagesTextAndGivesTheFocusBack) {
    GamePage page(GetParam().level);
    page.ClickElementWithXdotool(
        1, "document.querySelector('input[type=button][value=Instructions]')");
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kInstructionsStart + GetParam().text});
    ExpectFocusAfterEveryAlert(page.Events());
}

INSTANTIATE_TEST_SUITE_P(
    BothPages, Instructions,
    ::testing::Values(LevelText{Level::One, "Avoid the fishes else you will be killed. \n\n "},
                      LevelText{Level::Two, "Don`t let Dinosaurs reach your house. \n\n "}));

struct ClickCase {
    Level level;
    // A script expression evaluated in the page, so it can name a paragraph, a layer or a form
    // field alike.
    std::string element; // where the click lands
};

class RightClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(RightClick, ShowsTheCreditAndNoContextMenu) {
    GamePage page(GetParam().level);
    page.ClickElementWithXdotool(3, GetParam().element);
    EXPECT_EQ(page.Alerts(), std::vector<std::string>{kCredit});
    EXPECT_EQ(page.ContextMenus(), 0);
    ExpectFocusAfterEveryAlert(page.Events());

    // The left button passes through: no credit.
    page.TakeAlerts();
    // The credit from the right click has to be off the list by now, or the emptiness check would
    // find it. On the score field this click plays the eating sound, which raises no alert either.
    page.ClickElementWithXdotool(1, GetParam().element);
    EXPECT_TRUE(page.Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    AnywhereOnThePage, RightClick,
    ::testing::Values(ClickCase{Level::One, "document.querySelector('p')"},
                      ClickCase{Level::One, "document.getElementById('Layer0')"},
                      ClickCase{Level::Two, "document.getElementById('Layer1')"},
                      ClickCase{Level::Two, "document.forms.form1.elements.score"}));

class ClickToView : public ::testing::TestWithParam<Level> {};

TEST_P(ClickToView, TheLinkOpensTheInformationPages) {
    GamePage page(GetParam());
    // The link is found by its exact text, and the first match is taken. The filter is borrowed
    // from Array because document.links is a collection without one of its own.
    page.ClickElementWithXdotool(1,
                                 "Array.prototype.filter.call(document.links,"
                                 " function (a) { return a.textContent == 'Click to View'; })[0]");
    EXPECT_TRUE(page.WaitForPage("INDEX.HTML"));
    EXPECT_TRUE(page.Alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(BothPages, ClickToView, ::testing::Values(Level::One, Level::Two));

TEST(RightClick, TheEngineStillOffersItsMenuWhenThePageDoesNotCancelIt) {
    // Guards the test above: a page without the handler does get a context menu here.
    GamePage page(Level::One);
    // With both handlers gone the credit disappears and the menu count becomes 1, so the 0
    // expected in the parameterized test reflects a cancelled menu and not a counter that stays at
    // zero.
    page.Run("document.onmousedown = null; document.oncontextmenu = null");
    page.ClickElementWithXdotool(3, "document.querySelector('p')");
    EXPECT_TRUE(page.Alerts().empty());
    EXPECT_EQ(page.ContextMenus(), 1);
}

} // namespace
} // namespace marrowbay::testing
