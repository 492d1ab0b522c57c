// Ball counts as balls of powers 1 to 50, the modes' starting counts, and the ball sizes.
#include <map>

#include "board_fixture.h"
#include "core/account.h"

namespace {

class BallCount : public BoardTest {};

TEST_F(BallCount, VolleysNeverExceedAHundredBallsAndKeepTheirPower) {
  struct Case {
    int count;
    std::map<int, int> balls;  // power → balls
  };
  const Case cases[] = {
      {0, {}},
      {100, {{1, 100}}},
      {101, {{1, 99}, {2, 1}}},
      {250, {{2, 50}, {3, 50}}},
      {4999, {{49, 1}, {50, 99}}},
      {5050, {{50, 100}}},
      {-5, {}},  // a negative count fires nothing
  };
  for (const Case& c : cases) {
    game().basicBallCount = c.count;
    game().CalCulateFireBallCount();
    std::map<int, int> got;
    for (const auto& [power, n] : game().m_fireball_typeDic) {
      EXPECT_GE(n, 0) << c.count;
      if (n != 0) got[power] = n;
    }
    EXPECT_EQ(got, c.balls) << c.count;
    EXPECT_EQ(game().m_fireball_typeDic.size(), 50u);
  }
}

TEST_F(BallCount, StartingCountsFollowTheModeAndStage) {
  const std::pair<int, int> stages[] = {{1, 40},    {2, 60},    {20, 60},   {21, 57},
                                        {100, 57},  {101, 69},  {300, 80},  {440, 92},
                                        {530, 103}, {620, 115}, {710, 120}, {711, 132}};
  Account& account = *Account::Instance();
  game()._gamemode = 0;
  for (const auto& [stage, balls] : stages) {
    account.select_stagenum = stage;
    game().ChangeBasicBallCount(1);
    EXPECT_EQ(game().basicBallCount, balls) << stage;
  }
  game()._gamemode = 1;
  game().ChangeBasicBallCount(1);
  EXPECT_EQ(game().basicBallCount, 100);
  game()._gamemode = 2;
  game().ChangeBasicBallCount(1);
  EXPECT_EQ(game().basicBallCount, 1);
  game()._gamemode = 7;  // unknown mode: unchanged
  game().ChangeBasicBallCount(1);
  EXPECT_EQ(game().basicBallCount, 1);

  game().basicBallCount = 40;
  game().before_ballcount = 33;
  game().ChangeBasicBallCount(25);
  EXPECT_EQ(game().m_buyball_count, 120);
  EXPECT_EQ(game().m_beforepassballcount, 33);
  game().ChangeBasicBallCount(26);
  EXPECT_EQ(game().m_buyball_count, 40);
}

TEST_F(BallCount, BallCodeSetsRadiusSpacingChecksAndLauncherLine) {
  Account::Instance()->m_use_millile = 13;
  game().ChangeBallSize();
  EXPECT_EQ(game().m_defaultballsize, 13);
  EXPECT_EQ(game().BALL_RADIUS, 0.025f);
  EXPECT_EQ(game().BALL_FIRE_CYCLE, 0.1f);
  EXPECT_EQ(game().BALL_RADIUS_Check_Part_N0_3_1, 0.00853125f);
  EXPECT_EQ(game().BallGroupCheck_Range, 0.006f);
  EXPECT_EQ(game().ballContainer->node()->local_position().y, -568.0f + 13.0f);

  game().aosapi = 35;
  game().m_safearea_inset = true;
  game().ChangeBallSize();
  EXPECT_FLOAT_EQ(game().ballContainer->node()->local_position().y, -568.0f + 13.0f * 0.985f);

  // A value that is not a ball code changes nothing but the stored code.
  Account::Instance()->m_use_millile = 25;
  game().ChangeBallSize();
  EXPECT_EQ(game().m_defaultballsize, 25);
  EXPECT_EQ(game().BALL_RADIUS, 0.025f);
}

}  // namespace
