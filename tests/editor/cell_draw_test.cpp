/*
 * Tests how the stage generator rebuilds a grid without one kind of piece and how it draws random
 * kinds by weight. The rebuild test sets up cells by hand, runs ReSetCurrentScreen and compares
 * each cell of interest with what went in. The draw tests call CreateBlock2, GetItem and
 * GetItemBlock many times and check which kinds come up or how often. Each test gets a new fixture
 * with the same seed, so its draws start from the same state.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/editor/generator_fixture.h"

namespace {

class CellDrawTest : public ::testing::Test {
 protected:
  // The generator is built from params_, which must therefore stay declared first: members are
  // constructed in the order of their declaration, not in the order of this list.
  CellDrawTest() : generator_(params_, 11) {}
  MapXmlParams params_;
  StageGenerator generator_;
};

}  // namespace

TEST_F(CellDrawTest, RebuildWithoutOneKind) {
  EditorGrid grid(6);
  FillSquares(grid, 6);
  grid.cell(1, 1) = Piece(piece::kTriangle, PieceSprite::brick_1_1, 90);
  grid.cell(1, 2) = Piece(piece::kTriangle, PieceSprite::brick_1_1, 270);
  grid.cell(2, 1).piece_shown = false;
  grid.cell(2, 1).BlockType = piece::kEmpty;
  grid.cell(2, 2) = Piece(piece::kSquare, PieceSprite::brick_8);
  grid.cell(2, 2).label_color = LabelColor::Green;
  grid.cell(2, 3) = Square(33);
  grid.cell(2, 3).label_color = LabelColor::Green;
  grid.cell(3, 1) = Piece(piece::kNMTriangle, PieceSprite::brick_lock_6_1, 90);
  grid.cell(3, 2) = Piece(piece::kItem, PieceSprite::item_3);
  grid.cell(3, 3) = Piece(piece::kBomb, PieceSprite::brick_item_A_4);
  grid.cell(4, 1) = Piece(piece::kTriangle, PieceSprite::brick_1_1, 90);
  grid.cell(4, 2) = Piece(piece::kNew, PieceSprite::GageStar);
  grid.cell(4, 2).piece_shown = false;  // a never-edited cell comes back shown
  grid.cell(6, 5) = Square(99);         // above LineCount: gone

  std::vector<ChangeBlockData> saved;
  const int blank = generator_.ReSetCurrentScreen(grid, 5, saved, piece::kTriangle);
  // Just the 5 lines asked for are recorded, 5 * 11 cells, although the grid has 6 rows.
  EXPECT_EQ(saved.size(), 55u);
  // The hidden never-edited cell at (4, 2) is not part of the blank count.
  EXPECT_EQ(blank, 3 + 1);  // three removed triangles and the empty cell
  EXPECT_FALSE(grid.cell(1, 1).piece_shown);
  EXPECT_FALSE(grid.cell(4, 1).piece_shown);
  EXPECT_EQ(grid.cell(2, 2).sprite, PieceSprite::brick_8);
  // The label colour survives whatever the sprite: green is kept on brick_8 here and on the plain
  // brick_1 next to it.
  EXPECT_EQ(grid.cell(2, 2).label_color, LabelColor::Green);
  EXPECT_EQ(grid.cell(2, 3).sprite, PieceSprite::brick_1);
  EXPECT_EQ(grid.cell(2, 3).label_color, LabelColor::Green);
  EXPECT_EQ(grid.cell(2, 3).label, 33);
  EXPECT_EQ(grid.cell(3, 1).turn, 0);  // NM triangles come back at 0 degrees
  EXPECT_EQ(grid.cell(3, 2).sprite, PieceSprite::item_3);
  EXPECT_EQ(grid.cell(3, 2).width, kItemSize);
  EXPECT_FALSE(grid.cell(3, 2).label_shown);
  EXPECT_EQ(grid.cell(3, 3).sprite, PieceSprite::brick_item_A_4);
  EXPECT_TRUE(grid.cell(4, 2).piece_shown);
  EXPECT_EQ(grid.cell(4, 2).sprite, PieceSprite::GageStar);
  EXPECT_FALSE(grid.cell(6, 5).piece_shown);

  // Triangles keep their turn when another kind is removed.
  EditorGrid keep(2);
  FillSquares(keep, 2);
  keep.cell(1, 1) = Piece(piece::kTriangle, PieceSprite::brick_1_1, 90);
  // Emptied so that the second rebuild doesn't start with the 55 cells of the first.
  saved.clear();
  generator_.ReSetCurrentScreen(keep, 2, saved, piece::kBomb);
  EXPECT_EQ(keep.cell(1, 1).turn, 90);
}

TEST_F(CellDrawTest, WeightedDraw) {
  cblockdata none;
  // With nothing left to place, the draw still has an answer: the empty kind.
  EXPECT_EQ(generator_.CreateBlock2({}, 0.0f, 0, 0, none, false, 0, 1.0f), piece::kEmpty);

  RemainingCounts locked;
  locked.DefaultFix = 5;
  locked.TriangleFix = 5;
  locked.Default = 1;
  cblockdata tally;
  // Unlike none, this tally has entries, which together with a fixplus of 1 gives the locked
  // pieces a weight.
  tally.AddAll();
  for (int i = 0; i < 300; ++i) {
    // With fixplus 0 and an empty tally the locked pieces weigh nothing.
    EXPECT_EQ(generator_.CreateBlock2(locked, 0.0f, 0, 0, none, false, 0, 1.0f), piece::kSquare);
    // Above row 3 they are not offered at all.
    const int k = generator_.CreateBlock2(locked, 1.0f, 3, 4, tally, false, 0, 1.0f);
    EXPECT_TRUE(k == piece::kSquare) << k;
  }
  std::set<int> rows_one_to_three;
  for (int i = 0; i < 300; ++i) {
    rows_one_to_three.insert(generator_.CreateBlock2(locked, 1.0f, 2, 4, tally, false, 0, 1.0f));
  }
  // Equality demands that 300 draws show both locked kinds as well as the square, not merely that
  // nothing else turns up.
  EXPECT_EQ(rows_one_to_three,
            (std::set<int>{piece::kSquare, piece::kNMSquare, piece::kNMTriangle}));

  // No triangle in the model's centre column.
  RemainingCounts triangles;
  triangles.Triangle = 10;
  triangles.Blank = 1;
  // Ten triangles against one blank would make a triangle likely in each draw, so 300 draws
  // without one show that the kind is left out and not just rare.
  for (int i = 0; i < 300; ++i) {
    EXPECT_NE(generator_.CreateBlock2(triangles, 0.0f, 5, 5, none, true, 0, 1.0f),
              piece::kTriangle);
  }

  // A negative item weight lowers the running total; the pick is still the first candidate
  // whose running total exceeds the draw.
  RemainingCounts negative;
  negative.Item = 1;            // (15 * 1 - 25) * 1 = -10
  negative.DefaultHpBonus = 1;  // -25 + 105 = 80
  for (int i = 0; i < 300; ++i) {
    // The weights add up to 80 - 10 = 70. A step that lowers the running total can't be the first
    // to exceed the draw, so the item never comes up.
    const int k = generator_.CreateBlock2(negative, 0.0f, 0, 0, none, false, -25, 1.0f);
    EXPECT_TRUE(k == piece::kBonusSquare || k == piece::kEmpty) << k;
  }
}

TEST_F(CellDrawTest, ItemAndBombKinds) {
  // Kinds run from 1 to 4 and serve directly as indices, which leaves slot 0 unused.
  int items[5] = {0, 0, 0, 0, 0};
  int bombs[5] = {0, 0, 0, 0, 0};
  // With 40000 draws a share of 0.375 has a standard deviation of about 0.0024, so the tolerance
  // of 0.01 is roughly four deviations wide.
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    ++items[generator_.GetItem()];
    ++bombs[generator_.GetItemBlock()];
  }
  const double item_share[] = {0, 0.375, 0.375, 0.125, 0.125};
  const double bomb_share[] = {0, 0.35, 0.35, 0.23, 0.07};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(static_cast<double>(items[k]) / kDraws, item_share[k], 0.01) << k;
    EXPECT_NEAR(static_cast<double>(bombs[k]) / kDraws, bomb_share[k], 0.01) << k;
  }
}
