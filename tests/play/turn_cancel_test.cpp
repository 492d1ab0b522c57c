// The board snapshot and the paid turn cancel in a real play scene.
#include <gtest/gtest.h>

#include <cmath>

#include "core/account.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "play/game.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "tests/play/stage_end_fixture.h"

namespace {

class TurnCancel : public StageEndTest {};

TEST_F(TurnCancel, PutsTheBoardScoreAndStarsBackForTwoHundredCarat) {
  Start(4);
  Game& g = game();
  // A few turns in, so that the board, the score and a star are not those of the start.
  for (int turn = 0; turn < 3; ++turn) ASSERT_EQ(d_.PlayTurn(d_.BotAngle(turn)), PlayOutcome::Aim);
  const uint64_t board = d_.BoardHash();
  const int score = g.currentscore;
  const int stars = g.starcount;
  const int bricks = g.blockcount;
  account().m_myjewel = 200;
  g.ShowCaratLabel();

  ASSERT_TRUE(d_.FireAt(d_.BotAngle(3)));
  // Fly until some brick has been hit.
  ASSERT_TRUE(WaitFor([&] { return g.currentscore > score; }, 600));
  g.BallReturn();
  ASSERT_TRUE(g.isballreturn);
  ASSERT_TRUE(d_.WaitUntilCanAim(600));
  ASSERT_TRUE(WaitFor([&] { return !g.isballreturn; }, 120));
  EXPECT_EQ(d_.BoardHash(), board);
  EXPECT_EQ(g.currentscore, score);
  EXPECT_EQ(g.starcount, stars);
  EXPECT_EQ(g.blockcount, bricks);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(g.m_my_carat->text, "0");
  EXPECT_TRUE(Logged("item_return"));
}

TEST_F(TurnCancel, AfterAWholeBoardAttackGoesBackToTheBoardAfterIt) {
  Start(4);
  Game& g = game();
  ASSERT_EQ(d_.PlayTurn(d_.BotAngle(0)), PlayOutcome::Aim);
  account().m_myjewel = 300;
  account().m_mythunderballcount = 0;
  g.BallThunder();
  ASSERT_TRUE(WaitFor([&] { return !g.isthunder; }, 300));
  ASSERT_EQ(account().m_myjewel, 200);
  const uint64_t board = d_.BoardHash();
  const int score = g.currentscore;

  ASSERT_TRUE(d_.FireAt(d_.BotAngle(1)));
  ASSERT_TRUE(WaitFor([&] { return g.currentscore > score; }, 600));
  g.BallReturn();
  ASSERT_TRUE(g.isballreturn);
  ASSERT_TRUE(d_.WaitUntilCanAim(600));
  ASSERT_TRUE(WaitFor([&] { return !g.isballreturn; }, 120));
  EXPECT_EQ(d_.BoardHash(), board);
  EXPECT_EQ(g.currentscore, score);
  EXPECT_EQ(account().m_myjewel, 0);  // the attack is not refunded
}

TEST_F(TurnCancel, ShortOfCaratShowsTheBannerOnce) {
  Start(4);
  Game& g = game();
  account().m_myjewel = 199;
  ASSERT_TRUE(d_.FireAt(20.0f));
  g.BallReturn();
  EXPECT_FALSE(g.isballreturn);
  EXPECT_TRUE(g.WarnNeedRuby_playon);
  g.BallReturn();
  StepSeconds(2.1f);
  EXPECT_FALSE(g.WarnNeedRuby_playon);
  EXPECT_EQ(account().m_myjewel, 199);
}

// Extra-ball items on the board within a cell of the world x.
int BallItemsAt(const Game& g, float world_x) {
  int n = 0;
  for (const zv::Node* container : {g.itemContainer, g.wallContainer})
    for (const auto& child : container->children()) {
      const Item* it = child->GetComponent<Item>();
      if (it != nullptr && child->active_self() && it->itemType == ItemType::Ball &&
          std::fabs(child->position().x - world_x) < 0.05f)
        ++n;
    }
  return n;
}

TEST_F(TurnCancel, BringsBackABallItemTakenFromTheWall) {
  Start(4);
  Game& g = game();
  // An extra-ball item resting in the wall (a resumed stage puts them there), straight above
  // the launcher and below every brick, where the first ball of a shot straight up takes it.
  const zv::Vec3 launcher = g.wallContainer->InverseTransformPoint(g.weapon->position());
  const zv::Vec3 at{launcher.x, launcher.y + 170.0f, 0.0f};
  Item* item =
      GameUnitFactory::Instance()->CreateItem(ItemType::Ball, at, true, g.wallContainer, true);
  ASSERT_NE(item, nullptr);
  const float x = item->node()->position().x;
  g.save_current_blockstate();  // as the turn start takes it
  const int before = BallItemsAt(g, x);
  account().m_myjewel = 200;
  const int balls = g.basicBallCount;

  ASSERT_TRUE(d_.FireAt(0.0f));
  ASSERT_TRUE(WaitFor([&] { return item->_aniplay || !item->node()->active_self(); }, 300));
  g.BallReturn();
  ASSERT_TRUE(d_.WaitUntilCanAim(600));
  ASSERT_TRUE(WaitFor([&] { return !g.isballreturn; }, 120));
  // Back on the board (the next board step moves wall items onto the moving board).
  EXPECT_EQ(BallItemsAt(g, x), before);
  EXPECT_EQ(g.basicBallCount, balls);
}

TEST_F(TurnCancel, TheShortOfCaratBannerReadsRightToLeftInArabic) {
  Start(4);
  Game& g = game();
  account().m_LastLanguage = "AR";
  account().m_myjewel = 0;
  ASSERT_TRUE(d_.FireAt(20.0f));
  g.BallReturn();
  ASSERT_TRUE(g.WarnNeedRuby_playon);
  EXPECT_EQ(g.m_warningtxt->direction, zv::TextDirection::RightToLeft);
  EXPECT_EQ(g.m_warningtxt->text, zv::Localization::Get("needcarat"));
  EXPECT_EQ(g.m_warningtxt->font_size, 42);
}

TEST_F(TurnCancel, TheSnapshotGridFindsTheLowestRow) {
  Start(4);
  Game& g = game();
  g.save_current_blockstate();
  const int last = g.Check_LastLine();
  ASSERT_GE(last, 0);
  // The lowest row holds the lowest brick: no live brick lies below that row's marker.
  zv::Node* lowest = g.GetBlockChildFirst();
  ASSERT_NE(lowest, nullptr);
  EXPECT_NEAR(lowest->position().y, g.Get_Y_Value(last), 0.0001f);
  EXPECT_EQ(g.Get_Y_Value(13), 0.0f);
  EXPECT_EQ(g.Get_Y_Value(-1), 0.0f);
  // Every live brick of the board is in the list; items come first.
  int bricks = 0;
  for (const auto& child : g.brickContainer->children()) bricks += child->active_self() ? 1 : 0;
  int recorded = 0;
  for (const StateIn& r : g.saveddata_forreturn) recorded += r.brickdata && !r.belongwall ? 1 : 0;
  EXPECT_EQ(recorded, bricks);
  // An empty grid has no lowest row.
  g.m_screen_brick_array = {};
  EXPECT_EQ(g.Check_LastLine(), -1);
}

}  // namespace
