// Units shown as they come into view, the warning band, colour tiers, the drop-in step and
// the lowest and highest units.
#include "board_fixture.h"

namespace {

class BoardUpkeep : public BoardTest {
 protected:
  // Gathers the eight tier limits into one array so that a test can compare the whole set in one
  // check.
  std::array<int, 8> Thresholds() {
    const Game& g = game();
    return {g.newBLOCK_1, g.newBLOCK_2, g.newBLOCK_3, g.newBLOCK_4,
            g.newBLOCK_5, g.newBLOCK_6, g.newBLOCK_7, g.newBLOCK_8};
  }
  float StartLineY() { return game().blockstartline->position().y; }
};

// The unlocked bricks carry 3, 10 and 43 hit points, so the highest limit is 43 in both modes; the
// 500 of the no-damage brick would stretch the range if it were counted.
TEST_F(BoardUpkeep, ColourTiersSpanTheHitPointsInRange) {
  rig().PutBrick(BrickType::Normal, 3, 0, 0);
  rig().PutBrick(BrickType::Normal, 10, 1, 0);
  rig().PutBrick(BrickType::Normal, 43, 2, 0);
  rig().PutBrick(BrickType::NMNormal_ND, 500, 3, 0);  // no damage: not in the range
  game()._gamemode = 0;
  game().ChangeColorBlock(false, false, true, false);
  // The span from 3 to 43 is cut into eight steps of 5, so the first limit is 3 + 5 = 8 and the
  // last is 43.
  EXPECT_EQ(Thresholds(), (std::array<int, 8>{8, 13, 18, 23, 28, 33, 38, 43}));
  game()._gamemode = 1;  // every unit visible: the low end is 0
  game().ChangeColorBlock(false, false, true, false);
  // From 0 the step is 43 / 8 = 5.375 and fractions are cut off: 10.75 gives 10 and 26.875 gives
  // 26.
  EXPECT_EQ(Thresholds(), (std::array<int, 8>{5, 10, 16, 21, 26, 32, 37, 43}));
}

// The offsets are tiny on purpose: a unit just below the line must stay shown while one just above
// it is hidden.
TEST_F(BoardUpkeep, UnitsAboveTheStartLineHideAndComeBackWithTheirAppearance) {
  Brick* at_line = rig().PutBrick(BrickType::Normal, 1, 0, 0);
  Brick* above = rig().PutBrick(BrickType::Normal, 1, 1, 0);
  Item* item = rig().PutItem(ItemType::Ball, 2, 0);
  const float line = StartLineY();
  at_line->node()->set_position({at_line->node()->position().x, line - 1e-5f, 0.0f});
  above->node()->set_position({above->node()->position().x, line + 0.0001f, 0.0f});
  item->node()->set_position({item->node()->position().x, line + 0.05f, 0.0f});
  game().RefreshWarning(true, false, false, false);
  EXPECT_TRUE(at_line->node()->active_self());
  EXPECT_FALSE(above->node()->active_self());
  EXPECT_FALSE(item->node()->active_self());
  // Both hidden units lie less than 0.1 above the line, so the raised line brings them back.
  game().RefreshWarning(true, true, false, false);  // with addcheck the line is 0.1 higher
  EXPECT_TRUE(above->node()->active_self());
  EXPECT_TRUE(item->node()->active_self());
}

TEST_F(BoardUpkeep, WarningShowsOnlyWhileTheLowestBrickIsInTheBand) {
  Brick* brick = rig().PutBrick(BrickType::Normal, 1, 5, 0);
  const float warn = game().warningline_tf->position().y;
  const float last = game().lastline_tf->position().y;
  auto at = [&](float y) { brick->node()->set_position({0.0f, y, 0.0f}); };
  // Halfway between the two lines is inside the band wherever the board places them.
  at((warn + last) * 0.5f);
  game().RefreshWarning(true, false, true, true);
  EXPECT_TRUE(game().WarningPosition->active_self());
  const zv::RoutineId repeating = game().m_warning_sound_routine;
  EXPECT_NE(repeating, 0u);
  game().RefreshWarning(true, false, true, true);  // still in the band: the same repetition
  EXPECT_EQ(game().m_warning_sound_routine, repeating);
  // Exactly on the last line already counts as outside the band, so the sign goes off and the
  // sound routine returns to id 0, meaning none is running.
  at(last);
  game().RefreshWarning(true, false, true, true);
  EXPECT_FALSE(game().WarningPosition->active_self());
  EXPECT_EQ(game().m_warning_sound_routine, 0u);
}

TEST_F(BoardUpkeep, DropInMovesThirtyTwoUnitsAFrameThenArrives) {
  Brick* brick = rig().PutBrick(BrickType::Normal, 1, 5, 0);
  zv::Node* n = brick->node();
  const float target = n->local_position().y;
  n->mutable_local_position().y = target + 100.0f;
  // From 100 above the target, three steps leave 68, 36 and 4; the fourth would overshoot to -28
  // and is held at the target.
  for (float expected : {68.0f, 36.0f, 4.0f, 0.0f}) {
    EXPECT_FALSE(game().MovePos(n, target, 1));
    EXPECT_FLOAT_EQ(n->local_position().y - target, expected);
  }
  // The call that lands the unit still returns false; arrival is reported by the next call, so a
  // caller waiting for true spends one more call at the target.
  EXPECT_TRUE(game().MovePos(n, target, 1));
}

TEST_F(BoardUpkeep, LowestUnitIgnoresItemsUnlessNothingElseIsThere) {
  Item* item = rig().PutItem(ItemType::Ball, 3, 0);
  rig().PutItem(ItemType::Ball, 4, 0);
  // Both items share row 0, and the one placed first, in column 3, is returned.
  EXPECT_EQ(game().GetBlockChildFirst2(false), item->node());
  Brick* high = rig().PutBrick(BrickType::Normal, 1, 5, 6);
  // The brick stands six rows above the items and is still chosen, because items count only when
  // no brick is there.
  EXPECT_EQ(game().GetBlockChildFirst2(false), high->node());
  EXPECT_EQ(game().GetBlockChildFirst2(true), high->node());
  // Locked bricks are no brick for the loss test.
  rig().PutBrick(BrickType::NMNormal, 1, 6, 0);
  EXPECT_EQ(game().GetBlockChildFirst(), high->node());
}

}  // namespace
