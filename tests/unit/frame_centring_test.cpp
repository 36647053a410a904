// SPDX-License-Identifier: MIT

#include "framework/frame_centring.h"

#include <functional>
#include <gtest/gtest.h>

namespace marrowbay {
namespace {

// A 400x150 frame (5 rows of border, a 23-row title) to centre on a 1000x700 area at 0,0.
constexpr ScreenBox kArea{0, 0, 1000, 700};
constexpr int kWidth = 400;
constexpr int kHeight = 150;
constexpr ScreenPoint kCentred{300, 275};
constexpr ScreenPoint kWindowInFrame{5, 23};

// Where a manager puts the frame when asked for the given place, by the move's number (from 1).
using Manager = std::function<ScreenPoint(ScreenPoint asked, int move)>;

struct Outcome {
    ScreenPoint at;
    int moves = 0;
    bool done = false;
};

ScreenPoint Less(ScreenPoint a, ScreenPoint b) {
    return {a.x - b.x, a.y - b.y};
}

ScreenPoint Plus(ScreenPoint a, ScreenPoint b) {
    return {a.x + b.x, a.y + b.y};
}

// The frame at a place, and the window inside it.
FrameCentring::Step LookAt(FrameCentring& centring, ScreenPoint frame, const ScreenBox& area) {
    return centring.Look({frame.x, frame.y, kWidth, kHeight}, Plus(frame, kWindowInFrame), true,
                         area);
}

// Shows the box where the manager first put it, then carries out each move the centring asks
// for, looking once before the manager has moved the frame and once after.
Outcome Centre(ScreenPoint first, const Manager& manager) {
    FrameCentring centring;
    Outcome outcome{first};
    auto step = LookAt(centring, first, kArea);
    while (step.move && outcome.moves < 10) {
        ++outcome.moves;
        EXPECT_FALSE(LookAt(centring, outcome.at, kArea).move) << "a move before the last landed";
        outcome.at = manager(*step.move, outcome.moves);
        step = LookAt(centring, outcome.at, kArea);
    }
    outcome.done = step.done;
    return outcome;
}

TEST(FrameCentring, EndsCentredWhereverTheManagerPutsWhatItIsAsked) {
    const struct {
        const char* manager;
        ScreenPoint first;
        Manager moves;
        int expectedMoves;
    } cases[] = {
        {"puts the frame where asked, the box first centred without it",
         {305, 298},
         [](ScreenPoint asked, int) { return asked; },
         1},
        {"puts the window where asked",
         {300, 252},
         [](ScreenPoint asked, int) { return Less(asked, kWindowInFrame); },
         2},
        {"puts the window at the first move, the frame afterwards",
         {0, 0},
         [](ScreenPoint asked, int move) {
             return move == 1 ? Less(asked, kWindowInFrame) : asked;
         },
         3},
        {"places the box by a rule of its own, late, then the frame where asked",
         {0, 0},
         [](ScreenPoint asked, int move) {
             return move == 1 ? ScreenPoint{510, 402} : asked;
         },
         2},
        {"already centred", kCentred, [](ScreenPoint asked, int) { return asked; }, 0},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Centre(c.first, c.moves);
        EXPECT_EQ(outcome.at, kCentred) << c.manager;
        EXPECT_EQ(outcome.moves, c.expectedMoves) << c.manager;
        EXPECT_TRUE(outcome.done) << c.manager;
    }
}

TEST(FrameCentring, GivesUpOnAManagerThatPutsItElsewhereEachTime) {
    // Off by more each time, so that each move lands somewhere new.
    const Outcome outcome = Centre({0, 0}, [](ScreenPoint asked, int move) {
        return ScreenPoint{asked.x + 7 * move * move, asked.y};
    });
    EXPECT_EQ(outcome.moves, FrameCentring::kMostMoves);
    EXPECT_TRUE(outcome.done);
}

TEST(FrameCentring, WaitsForAMoveTheManagerNeverCarriesOut) {
    FrameCentring centring;
    const ScreenPoint stays{10, 10};
    const auto first = LookAt(centring, stays, kArea);
    ASSERT_TRUE(first.move);
    EXPECT_EQ(*first.move, kCentred);
    for (int look = 0; look < 3; ++look) {
        const auto step = LookAt(centring, stays, kArea);
        EXPECT_FALSE(step.move);
        EXPECT_FALSE(step.done);
    }
}

TEST(FrameCentring, KeepsLookingUntilTheCentredBoxIsFramed) {
    FrameCentring centring;
    // Centred as a bare window, the manager has not framed it yet.
    const auto bare = centring.Look({300, 275, kWidth, kHeight}, {300, 275}, false, kArea);
    EXPECT_FALSE(bare.move);
    EXPECT_FALSE(bare.done);
    // Then the frame comes round it, 28 rows taller, and moves it up by its title.
    const auto framed =
        centring.Look({295, 252, kWidth + 10, kHeight + 28}, {300, 275}, true, kArea);
    ASSERT_TRUE(framed.move);
    EXPECT_EQ(*framed.move, (ScreenPoint{295, 261}));
}

TEST(FrameCentring, NothingOnAnAreaNotKnownYet) {
    FrameCentring centring;
    const auto step = LookAt(centring, {10, 10}, {0, 0, 0, 0});
    EXPECT_FALSE(step.move);
    EXPECT_FALSE(step.done);
}

} // namespace
} // namespace marrowbay
