// The classic mode's random rows, drawn from a scripted source and built on the board.
#include <utility>
#include <vector>

#include "board_fixture.h"
#include "playfield/board/classic_row.h"

namespace {

// Hands out the given values in order and checks each lies in the range asked for.
struct ScriptedRandom {
  std::vector<int> values;
  size_t next = 0;
  int Range(int a, int b) {
    EXPECT_LT(next, values.size()) << "more draws than scripted";
    const int v = next < values.size() ? values[next] : a;
    ++next;
    EXPECT_GE(v, a);
    EXPECT_LT(v, b);
    return v;
  }
};

TEST(ClassicRow, ColumnsItemsAndTrianglesFollowTheDraws) {
  // a = 9, b = 9 moves b to 7; four bricks; 7 (b) and 9 (a) and a repeat are refused; then
  // column by column: triangle draws for 0 to 3, the line item's kind at 7.
  ScriptedRandom rng{{9, 9, 4, 7, 9, 0, 1, 1, 2, 3, /*col 0*/ 4, 3, /*col 1*/ 5, /*col 2*/ 99,
                      /*col 3*/ 0, 5, /*col 7*/ 0}};
  const ClassicRow row = DrawClassicRow(rng, 10, true);  // level 10: t below 5 is a triangle
  EXPECT_EQ(rng.next, rng.values.size());
  EXPECT_EQ(row.ball_column, 9);
  EXPECT_EQ(row.damage_column, 7);
  EXPECT_EQ(row.cells[0].brick, BrickType::Triangle_LB);
  EXPECT_EQ(row.cells[1].brick, BrickType::Normal);
  EXPECT_EQ(row.cells[2].brick, BrickType::Normal);
  EXPECT_EQ(row.cells[3].brick, BrickType::Triangle_RT);
  EXPECT_EQ(row.cells[7].item, ItemType::HorizontalDamage);
  EXPECT_EQ(row.cells[9].item, ItemType::Ball);
  for (int c : {4, 5, 6, 8, 10}) {
    EXPECT_EQ(row.cells[static_cast<size_t>(c)].brick, BrickType::None) << c;
    EXPECT_EQ(row.cells[static_cast<size_t>(c)].item, ItemType::None) << c;
  }
}

TEST(ClassicRow, LineItemColumnMovesAwayFromTheBallAndIsFreeOffItemLevels) {
  // a = 2, b = 2: b becomes 4. Off an item level, 4 may hold a brick.
  ScriptedRandom rng{{2, 2, 4, 4, 5, 6, 7, 50, 50, 50, 50}};
  const ClassicRow row = DrawClassicRow(rng, 20, false);
  EXPECT_EQ(row.damage_column, -1);
  EXPECT_EQ(row.cells[4].brick, BrickType::Normal);
  EXPECT_EQ(row.cells[2].item, ItemType::Ball);
  // On an item level the moved column is refused for bricks.
  ScriptedRandom item_level{{2, 2, 4, 4, 5, 6, 7, 8, /*col 4*/ 2, 50, 50, 50, 50}};
  const ClassicRow with_item = DrawClassicRow(item_level, 20, true);
  EXPECT_EQ(with_item.damage_column, 4);
  EXPECT_EQ(with_item.cells[4].item, ItemType::HoriVerticalDamage);
  EXPECT_EQ(with_item.cells[8].brick, BrickType::Normal);
}

TEST(ClassicRow, TriangleChanceRisesHalfAPercentALevelUpToSeventy) {
  struct Case {
    int level, t;
    bool triangle;
  };
  for (const Case c :
       {Case{0, 0, false}, Case{1, 0, true}, Case{1, 1, false}, Case{4, 1, true}, Case{4, 2, false},
        Case{139, 69, true}, Case{400, 69, true}, Case{400, 70, false}}) {
    // a = 0, b = 1, four bricks in 1 to 4; the first brick's t is the case's.
    std::vector<int> draws{0, 1, 4, 1, 2, 3, 4, c.t};
    if (c.triangle) draws.push_back(2);
    for (int i = 0; i < 3; ++i) draws.push_back(99);
    ScriptedRandom rng{draws};
    const ClassicRow row = DrawClassicRow(rng, c.level, false);
    EXPECT_EQ(row.cells[1].brick != BrickType::Normal, c.triangle) << c.level << " " << c.t;
  }
}

class ClassicBoard : public BoardTest {
 protected:
  ClassicBoard() : BoardTest(Options()) {}
  static BoardRigOptions Options() {
    BoardRigOptions o;
    o.game_mode = 2;
    o.seed = 7;
    return o;
  }
};

TEST_F(ClassicBoard, FirstRowSitsOnTheTopVisibleRowAndTheBoardStaysPut) {
  Game& g = game();
  g.level = 0;
  g.next_classicitem_line = 4;
  const float y = g.brickBoard->local_position().y;
  ASSERT_TRUE(rig().RunRoutine(g.GenerateBrick(1)));
  EXPECT_EQ(g.brickBoard->local_position().y, y);
  int balls = 0;
  for (const auto& u : g.itemContainer->children()) {
    EXPECT_EQ(u->local_position().y, -86.0f);
    balls += u->GetComponent<Item>()->itemType == ItemType::Ball;
  }
  EXPECT_EQ(balls, 1);
  const int bricks = static_cast<int>(g.brickContainer->child_count());
  EXPECT_GE(bricks, 4);
  EXPECT_LE(bricks, 6);
  for (const auto& u : g.brickContainer->children()) {
    EXPECT_EQ(u->local_position().y, -86.0f);
    EXPECT_EQ(u->GetComponent<Brick>()->GetHP(), 1);
  }
  EXPECT_EQ(g.next_classicitem_line, 4);

  // Later levels step the board one cell.
  g.level = 4;
  ASSERT_TRUE(rig().RunRoutine(g.GenerateBrick(1)));
  EXPECT_EQ(g.brickBoard->local_position().y, y - 64.0f);
  EXPECT_TRUE(g.next_classicitem_line == 8 || g.next_classicitem_line == 9);
}

}  // namespace
