// Points growing within a volley, the star gauge and stars, and bombs blasting depth first.
#include <vector>

#include "board_fixture.h"
#include "platform/ui/sprite.h"
#include "playfield/board/star_gauge.h"

namespace {

class Scoring : public BoardTest {
 protected:
  zv::Sprite* HiddenSprite(const char* name) {
    zv::Node* n = game().node()->CreateChild(name);
    auto* s = n->AddComponent<zv::Sprite>();
    n->SetActive(false);
    return s;
  }
  bool Shown(const zv::Sprite* s) { return s->node()->active_self(); }
  void Kill(Brick* b) { b->Damage(Brick::kSureHit, false); }
};

TEST_F(Scoring, EachBrickOfAVolleyScoresTenMoreThanTheLast) {
  game().blockcount = 5;
  game().currentscore = 0;
  std::vector<int> points;
  for (int i = 0; i < 5; ++i) {
    const int before = game().currentscore;
    Kill(rig().PutBrick(BrickType::Normal, 3, i, 0));
    points.push_back(game().currentscore - before);
  }
  EXPECT_EQ(points, (std::vector<int>{10, 20, 30, 40, 50}));
  EXPECT_EQ(game().currentturn_addscore, 150);
  EXPECT_EQ(game().blockcount, 0);
  EXPECT_EQ(game().addscore, 60);
}

TEST_F(Scoring, GaugeWidthsFollowTheTwoThresholds) {
  const std::pair<int, int> cases[] = {{1, 0},      {500, 107},  {1000, 215},
                                       {1500, 279}, {2000, 344}, {9000, 344}};
  for (const auto& [score, width] : cases)
    EXPECT_EQ(StarGaugeWidth(score, 1000, 2000), width) << score;
  // Thresholds that leave no room between them fill the gauge instead of dividing by zero.
  EXPECT_EQ(StarGaugeWidth(1500, 1000, 1000), 344);
}

TEST_F(Scoring, StarsShowPastEachThresholdInNumberedStagesOnly) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    game()._gamemode = mode;
    game().stars = {HiddenSprite("Star1"), HiddenSprite("Star2"), HiddenSprite("Star3")};
    game().star_GageInner = HiddenSprite("Gage");
    game().first_star = 1000;
    game().second_star = 2000;
    game().starcount = 0;
    game().currentscore = 990;
    game().addscore = 10;
    Kill(rig().PutBrick(BrickType::Normal, 1, 0, 0));  // 1000: the first star only
    const bool numbered = mode == 0;
    EXPECT_EQ(Shown(game().stars[0]), numbered);
    EXPECT_FALSE(Shown(game().stars[1]));
    Kill(rig().PutBrick(BrickType::Normal, 1, 1, 0));  // 1020
    EXPECT_EQ(Shown(game().stars[1]), numbered);
    EXPECT_EQ(game().starcount, numbered ? 2 : 0);
    game().currentscore = 1990;
    Kill(rig().PutBrick(BrickType::Normal, 1, 2, 0));  // 2020
    EXPECT_EQ(Shown(game().stars[2]), numbered);
    if (numbered) {
      EXPECT_EQ(game().star_GageInner->width, 344.0f);
    }
  }
}

TEST_F(Scoring, BlastsChainDepthFirstAndSpareWhatTheyDoNotReach) {
  std::vector<const Brick*> order;
  auto watch = [&](Brick* b) {
    b->onScore = [&](Brick& x) {
      order.push_back(&x);
      game().OnBrickScore(x);
    };
    return b;
  };
  // A surround bomb between a square and a column bomb. Its neighbours go in the order the
  // physics world finds them (the squares' pool was made before the bombs'); the column bomb
  // blasts its column before it scores itself, and the surround bomb scores last.
  Brick* surround = watch(rig().PutBrick(BrickType::SurroundBomb, 1, 5, 3));
  Brick* column = watch(rig().PutBrick(BrickType::VerticalBomb, 1, 6, 3));
  Brick* neighbour = watch(rig().PutBrick(BrickType::Normal, 50, 4, 3));
  Brick* below = watch(rig().PutBrick(BrickType::Normal, 50, 6, 0));
  Brick* tough = watch(rig().PutBrick(BrickType::Normal, 20000, 6, 1));
  Brick* far = watch(rig().PutBrick(BrickType::Normal, 50, 9, 0));
  game().lastBrickTouchTime = -1.0f;
  Kill(surround);
  EXPECT_EQ(order, (std::vector<const Brick*>{neighbour, below, column, surround}));
  EXPECT_EQ(tough->GetHP(), 20000 - Brick::kSureHit);  // survives the blast
  EXPECT_FALSE(far->IsDead());
  EXPECT_GE(game().lastBrickTouchTime, 0.0f);          // the surround bomb marks a brick contact
  EXPECT_EQ(game().m_thisturn_useeffect6.size(), 2u);  // "Bomb" and "Block_Y"

  // A cross bomb blasts its row and its column and shows both beams.
  game().m_thisturn_useeffect6.clear();
  game().lastBrickTouchTime = -1.0f;
  Brick* cross = rig().PutBrick(BrickType::HoriVerticalBomb, 1, 2, 5);
  Brick* in_row = rig().PutBrick(BrickType::Normal, 50, 8, 5);
  Brick* in_column = rig().PutBrick(BrickType::Normal, 50, 2, 2);
  Kill(cross);
  EXPECT_TRUE(in_row->IsDead());
  EXPECT_TRUE(in_column->IsDead());
  EXPECT_EQ(game().m_thisturn_useeffect6.size(), 2u);
  EXPECT_EQ(game().lastBrickTouchTime, -1.0f);  // line bombs do not
}

}  // namespace
