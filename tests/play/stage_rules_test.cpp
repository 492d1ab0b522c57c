// The numbers of the in-play purchases and of the stage end.
#include <gtest/gtest.h>

#include "play/stage_rules.h"

using namespace stage_rules;

TEST(StageRules, LineRemovalPriceAndCount) {
  struct Case {
    int lines, turn, price, count;
  };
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
  const int expected[] = {100, 200, 300, 400, 500, 500, 500};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(ContinuePrice(n), expected[n]) << n;
  EXPECT_EQ(ContinuePrice(-3), 100);
}

TEST(StageRules, ClassicAndHundredBallStars) {
  const std::pair<int, int> classic[] = {{0, 1},    {14, 1},   {15, 2},   {20, 3},
                                         {150, 29}, {154, 29}, {155, 30}, {160, 30}};
  for (auto [level, stars] : classic) EXPECT_EQ(ClassicStars(level), stars) << level;
  EXPECT_EQ(HundredBallStars(4499), 0);
  EXPECT_EQ(HundredBallStars(4500), 1);
  EXPECT_EQ(HundredBallStars(9000), 2);
  EXPECT_EQ(HundredBallStars(-10), 0);
}

TEST(StageRules, GaugePaysOncePerFill) {
  struct Case {
    int gauge, add, size, left, fills;
  };
  const Case cases[] = {
      {14, 3, 15, 2, 1},                      // stage gauge: first three-star clear
      {29, 2, 30, 1, 1},                      // mode gauge
      {20, 12, 30, 2, 1},                     // classic
      {10, 8, 30, 18, 0}, {0, 65, 30, 5, 2},  // a big hundred-ball score fills the gauge twice
      {29, 91, 30, 0, 4}, {5, -2, 15, 5, 0},  // a replay with fewer stars changes nothing
  };
  for (const Case& c : cases) {
    int gauge = c.gauge;
    EXPECT_EQ(FillGauge(gauge, c.add, c.size), c.fills) << c.gauge << "+" << c.add;
    EXPECT_EQ(gauge, c.left) << c.gauge << "+" << c.add;
  }
}

TEST(StageRules, ReviewThresholdsAndDigits) {
  EXPECT_EQ(ReviewStarThreshold(0), 35);
  EXPECT_EQ(ReviewStarThreshold(9), 840);
  EXPECT_EQ(ReviewStarThreshold(10), -1);
  EXPECT_EQ(StageDigits(7), "0007");
  EXPECT_EQ(StageDigits(12000), "12000");
  EXPECT_FLOAT_EQ(PassMultiplier(3), 3.22f);
  EXPECT_FLOAT_EQ(PassMultiplier(1), 1.0f);
  EXPECT_FLOAT_EQ(PassMultiplier(8), 1.0f);
}
