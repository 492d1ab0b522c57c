// The numbers of the in-play purchases and of the stage end.
#include <gtest/gtest.h>

#include "play/stage_rules.h"

using namespace stage_rules;

// The turn counts from 0. Turn 0 removes a fifth of the lines and turn 1 three tenths, rounded to
// the nearest whole with halves going up: 25 lines on turn 1 give 7.5, so 8.
TEST(StageRules, LineRemovalPriceAndCount) {
  struct Case {
    int lines, turn, price, count;
  };
  // Price and count are independent: with no lines, or a negative number, the price still stands
  // while the count is 0. From turn 2 the offer ends and both are 0.
  const Case cases[] = {
      {23, 0, 100, 5},  // 4.6 rounds up
      {23, 1, 200, 7},  // 6.9
      {25, 0, 100, 5},  // 5.0
      {25, 1, 200, 8},  // 7.5 rounds up
      {5, 1, 200, 2},   // 1.5 rounds up
      {2, 0, 100, 0},   // 0.4 rounds down
      {23, 2, 0, 0},    // third turn: not offered
      {0, 0, 100, 0},  {-4, 1, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, turn " << c.turn);
    EXPECT_EQ(LineRemovalPrice(c.turn), c.price);
    EXPECT_EQ(LineRemovalCount(c.lines, c.turn), c.count);
  }
}

TEST(StageRules, ContinuePriceGrowsToFiveHundred) {
  // The price is 100 times n + 1, held at 500: n = 3 gives 400, n = 4 gives 500 and n = 5 stays
  // there. A negative n is priced like 0.
  const int expected[] = {100, 200, 300, 400, 500, 500, 500};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(ContinuePrice(n), expected[n]) << n;
  EXPECT_EQ(ContinuePrice(-3), 100);
}

TEST(StageRules, ClassicAndHundredBallStars) {
  // The values fit one star per five levels, less one, kept between 1 and 30: 154 / 5 is 30, so 29
  // stars; 155 gives 30, and 160 would give 31 but stays at 30.
  const std::pair<int, int> classic[] = {{0, 1},    {14, 1},   {15, 2},   {20, 3},
                                         {150, 29}, {154, 29}, {155, 30}, {160, 30}};
  for (auto [level, stars] : classic) EXPECT_EQ(ClassicStars(level), stars) << level;
  EXPECT_EQ(HundredBallStars(4499), 0);
  // One star per full 4500 points, so 4499 still earns none; a negative score also gives 0.
  EXPECT_EQ(HundredBallStars(4500), 1);
  EXPECT_EQ(HundredBallStars(9000), 2);
  EXPECT_EQ(HundredBallStars(-10), 0);
}

TEST(StageRules, GaugePaysOneFillPerEndOfPlay) {
  struct Case {
    int gauge, add, size, left;
    bool filled;
  };
  // A call takes off at most one fill, even if more is left: 0 + 65 reaches 30, leaving 35, which
  // is above the size and fills again at the next call. A negative addition leaves the gauge as it
  // was.
  const Case cases[] = {
      {14, 3, 15, 2, true},   // stage gauge: first three-star clear
      {29, 2, 30, 1, true},   // mode gauge
      {20, 12, 30, 2, true},  // classic
      {10, 8, 30, 18, false},
      {0, 65, 30, 35, true},  // a big hundred-ball score: the rest waits for the next play
      {29, 91, 30, 90, true},
      {5, -2, 15, 5, false},  // a replay with fewer stars changes nothing
  };
  for (const Case& c : cases) {
    // FillGauge changes its first argument in place, so it gets a copy of the constant case.
    int gauge = c.gauge;
    EXPECT_EQ(FillGauge(gauge, c.add, c.size), c.filled) << c.gauge << "+" << c.add;
    EXPECT_EQ(gauge, c.left) << c.gauge << "+" << c.add;
  }
}

TEST(StageRules, ReviewThresholdsAndDigits) {
  EXPECT_EQ(ReviewStarThreshold(0), 35);
  EXPECT_EQ(ReviewStarThreshold(9), 840);
  // Index 9 is the last with a threshold; -1 says there is none.
  EXPECT_EQ(ReviewStarThreshold(10), -1);
  // Padding goes up to four digits and longer numbers are kept whole.
  EXPECT_EQ(StageDigits(7), "0007");
  EXPECT_EQ(StageDigits(12000), "12000");
  EXPECT_FLOAT_EQ(PassMultiplier(3), 3.22f);
  EXPECT_FLOAT_EQ(PassMultiplier(1), 1.0f);
  EXPECT_FLOAT_EQ(PassMultiplier(8), 1.0f);
}

TEST(StageRules, WhatEachWayOutSavesAndLoads) {
  using L = Leave;
  constexpr LeaveScene Lobby = LeaveScene::Lobby, Play = LeaveScene::Play;
  struct Case {
    const char* what;
    Leave routine;
    // Mode 0 is the stage mode, 1 hundred balls and 2 classic. The two stage numbers can differ,
    // as in "next, stage" with 30 and 31.
    int mode, current_stage, stagenum, last_clear, early_count;
    LeavePlan plan;  // erase the record, save before the load, scene
  };
  // The restart rows walk the borders of one rule. In stage mode the save comes first up to stage
  // 15, while the last clear and the early count are both below 15, and again from stage 50; 16
  // and 49 fall between. The record is erased only when leaving stage mode from the pause menu.
  const Case cases[] = {
      {"pause home, stage", L::PauseHome, 0, 30, 30, 40, 15, {true, true, Lobby}},
      {"pause home, classic", L::PauseHome, 2, 1, 30, 40, 15, {false, true, Lobby}},
      {"restart, early stage", L::PauseRestart, 0, 3, 3, 2, 3, {true, true, Play}},
      {"restart, stage 15 with 14 cleared", L::PauseRestart, 0, 15, 15, 14, 14, {true, true, Play}},
      {"restart, stage 16", L::PauseRestart, 0, 16, 16, 14, 14, {true, false, Play}},
      {"restart, past the early count", L::PauseRestart, 0, 5, 5, 4, 15, {true, false, Play}},
      {"restart, past the early clears", L::PauseRestart, 0, 5, 5, 15, 3, {true, false, Play}},
      {"restart, stage 49", L::PauseRestart, 0, 49, 49, 60, 15, {true, false, Play}},
      {"restart, stage 50", L::PauseRestart, 0, 50, 50, 60, 15, {true, true, Play}},
      {"restart, hundred balls", L::PauseRestart, 1, 1, 30, 60, 15, {false, true, Play}},
      {"restart, classic", L::PauseRestart, 2, 1, 30, 60, 15, {false, true, Play}},
      {"clear home", L::ClearHome, 0, 30, 30, 40, 15, {false, true, Lobby}},
      {"clear home, classic", L::ClearHome, 2, 1, 30, 40, 15, {false, true, Lobby}},
      {"next, stage", L::ClearNext, 0, 30, 31, 40, 15, {false, true, Play}},
      {"next, hundred balls", L::ClearNext, 1, 1, 30, 40, 15, {false, false, Lobby}},
      {"next, classic", L::ClearNext, 2, 1, 30, 40, 15, {false, false, Lobby}},
      {"replay", L::ClearReplay, 0, 30, 30, 40, 15, {false, true, Play}},
      {"replay, classic", L::ClearReplay, 2, 1, 30, 40, 15, {false, true, Play}},
  };
  for (const Case& c : cases) {
    const LeavePlan got =
        PlanLeaving(c.routine, c.mode, c.current_stage, c.stagenum, c.last_clear, c.early_count);
    EXPECT_EQ(got.erase_record, c.plan.erase_record) << c.what;
    EXPECT_EQ(got.save_before_load, c.plan.save_before_load) << c.what;
    EXPECT_EQ(got.scene, c.plan.scene) << c.what;
  }
}
