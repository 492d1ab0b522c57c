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
    for (int power = 1; power <= FireBallPowers::kMaxPower; ++power) {
      const int n = game().m_fireball_typeDic.count(power);
      EXPECT_GE(n, 0) << c.count;
      if (n != 0) got[power] = n;
    }
    EXPECT_EQ(got, c.balls) << c.count;
  }
}

// The volley fires its strongest balls first; the waiting ball shows the power fired next,
// which is 1 once none is left (and before any count was made).
TEST_F(BallCount, BallsAreTakenStrongestFirstDownToPowerOne) {
  EXPECT_EQ(game().GetNextFireBallType2(), 1);
  game().basicBallCount = 4999;  // 99 of power 50 and one of power 49
  game().CalCulateFireBallCount();
  for (int i = 0; i < 100; ++i) {
    const int shown = game().GetNextFireBallType2();
    const int fired = game().GetNextFireBallType();
    EXPECT_EQ(shown, fired) << i;
    EXPECT_EQ(fired, i < 99 ? 50 : 49) << i;
  }
  EXPECT_EQ(game().GetNextFireBallType2(), 1);
  EXPECT_EQ(game().GetNextFireBallType(), 1);  // nothing is left to take
  EXPECT_EQ(game().m_fireball_typeDic.count(1), 0);

  // A new count after a spent one starts from its own strongest power again.
  game().basicBallCount = 150;
  game().CalCulateFireBallCount();
  EXPECT_EQ(game().GetNextFireBallType(), 2);
  game().m_fireball_typeDic.set(7, 1);  // a count raised from outside is seen at once
  EXPECT_EQ(game().GetNextFireBallType(), 7);
  EXPECT_EQ(game().GetNextFireBallType(), 2);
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
