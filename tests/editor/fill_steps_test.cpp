/*
 * Runs the stage generator's fill steps on small grids and checks how many pieces of each kind
 * they place, and where. A test describes its stage with one Record, gets a seeded generator for
 * it from the fixture, and counts cells after each step. The default step comes first, because it
 * clears the grid and decides squares, blanks and locked pieces; the triangle, bomb, item, bonus
 * and plus item steps then work on its result. Most limits are upper bounds checked over several
 * seeds, as a step may place fewer pieces than its record allows.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/editor/generator_fixture.h"

namespace {

class FillStepsTest : public ::testing::Test {
 protected:
  // Makes a generator for a single record. Each call replaces the contents of the shared params_,
  // so a test has to be done with one generator before it asks for the next.
  StageGenerator Generator(const MapXML_Schema& record, uint64_t seed) {
    params_ = MapXmlParams();
    params_.AddRecord(record);
    StageGenerator g(params_, seed);
    // The steps find their record through the file name, which therefore has to be the stage
    // number.
    g.fileName = std::to_string(record.Stage);
    return g;
  }
  MapXmlParams params_;
};

}  // namespace

TEST_F(FillStepsTest, DefaultStepBudgets) {
  struct Case {
    const char* name;
    MapXML_Schema record;
  };
  // The budgets add up to the last number, and a full stage has 12 * 11 = 132 cells: 40 blanks +
  // 80 squares + 7 locked squares + 5 locked triangles = 132. The last case stops at 20 + 40 + 3 +
  // 2 = 65, so about half of its cells stay undecided.
  const Case cases[] = {
      {"no locked pieces", Record(150, 12, 2, 40, 92, 0, 0, 0, 0, 0, 0, 132)},
      {"locked squares and triangles", Record(151, 12, 2, 40, 80, 0, 0, 0, 0, 7, 5, 132)},
      {"locked squares only", Record(152, 12, 2, 40, 86, 0, 0, 0, 0, 6, 0, 132)},
      {"locked triangles only", Record(153, 12, 2, 40, 86, 0, 0, 0, 0, 0, 6, 132)},
      {"Total below the stage", Record(154, 12, 2, 20, 40, 0, 0, 0, 0, 3, 2, 65)},
  };
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    for (const auto& c : cases) {
      EditorGrid grid(12);
      StageGenerator g = Generator(c.record, seed);
      g.createfile_xml_defaultblock(grid);
      const int nm_squares = CountCells(grid, ShownCode(piece::kNMSquare));
      const int nm_triangles = CountCells(grid, ShownCode(piece::kNMTriangle));
      EXPECT_LE(nm_squares, c.record.DefaultFix) << c.name;
      EXPECT_LE(nm_triangles, c.record.TriangleFix) << c.name;
      // Counting starts at row 4 here, so a locked piece in rows 1 to 3 doesn't matter.
      EXPECT_EQ(CountCells(grid, ShownCode(piece::kNMSquare), 4) +
                    CountCells(grid, ShownCode(piece::kNMTriangle), 4),
                0)
          << c.name << ": locked pieces above row 3";
      // Every shown cell is a square or a locked piece; no more than Total cells are decided.
      EXPECT_EQ(CountCells(grid, Shown),
                CountCells(grid, ShownCode(piece::kSquare)) + nm_squares + nm_triangles);
      EXPECT_LE(CountCells(grid, Shown), c.record.Total) << c.name;
      EXPECT_EQ(grid.alllinecnt, "12");
    }
  }
  // With both locked kinds the NM triangles take the four turns by their quarters.
  std::set<int> turns;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    EditorGrid grid(10);
    // The record asks for 5 + 30 = 35 locked pieces, while the three rows that may hold them have
    // 33 cells. That crowds the rows with triangles, and ten seeds together are enough to show all
    // four turns.
    StageGenerator g = Generator(Record(155, 10, 2, 10, 65, 0, 0, 0, 0, 5, 30, 110), seed);
    g.createfile_xml_defaultblock(grid);
    EXPECT_GT(CountCells(grid, ShownCode(piece::kNMTriangle)), 2);
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= 11; ++column) {
        if (grid.cell(row, column).BlockType == piece::kNMTriangle) {
          turns.insert(grid.cell(row, column).turn);
        }
      }
    }
  }
  EXPECT_EQ(turns, (std::set<int>{0, 90, 180, 270}));
}

TEST_F(FillStepsTest, DefaultStepFillsOrHidesWholeStage) {
  EditorGrid full(10);
  // No blanks and 110 squares for 10 * 11 cells leave no choice, so the count can be exact for any
  // seed.
  StageGenerator g = Generator(Record(160, 10, 2, 0, 110, 0, 0, 0, 0, 0, 0, 110), 4);
  g.createfile_xml_defaultblock(full);
  EXPECT_EQ(CountCells(full, ShownCode(piece::kSquare)), 110);

  EditorGrid none(10);
  // The grid starts full, so an empty result proves that a record of zeros hides existing squares
  // and doesn't just leave cells alone.
  FillSquares(none, 10);
  StageGenerator zero = Generator(Record(161, 10, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0), 4);
  zero.createfile_xml_defaultblock(none);
  EXPECT_EQ(CountCells(none, Shown), 0);

  // A map name that is not a stage number leaves the grid cleared.
  EditorGrid named(10);
  FillSquares(named, 10);
  StageGenerator g2 = Generator(Record(162, 10, 2, 0, 110, 0, 0, 0, 0, 0, 0, 110), 4);
  g2.fileName = "MapID";
  g2.createfile_xml_defaultblock(named);
  EXPECT_EQ(CountCells(named, Shown), 0);
  g2.fileName = "99";
  // Filled again because the step above cleared the grid. The full sequence behaves differently
  // from that single step: it returns before it touches the grid, so all 110 squares remain.
  FillSquares(named, 10);
  g2.createfile_xml(named);
  EXPECT_EQ(CountCells(named, Shown), 110);  // the sequence refuses stages below 101
}

TEST_F(FillStepsTest, TriangleBombAndItemStepsPlaceAtMostTheirCount) {
  // Of 14 * 11 = 154 cells, 94 are squares and 60 blank. The 9 triangles, 6 items and 5 bombs go
  // into those blanks, which have room for all 20.
  const MapXML_Schema record = Record(170, 14, 2, 60, 94, 9, 6, 5, 0, 0, 0, 154);
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    EditorGrid grid(14);
    StageGenerator g = Generator(record, seed);
    g.createfile_xml_defaultblock(grid);
    // Taken right after the default step, as the baseline that the later steps must not exceed.
    const int squares = CountCells(grid, ShownCode(piece::kSquare));
    g.createfile_xml_triangleblock(grid);
    EXPECT_LE(CountCells(grid, ShownCode(piece::kTriangle)), 9);
    g.createfile_xml_blockitemblock(grid);
    EXPECT_LE(CountCells(grid, ShownCode(piece::kBomb)), 5);
    g.createfile_xml_itemblock(grid);
    const int items = CountCells(grid, ShownCode(piece::kItem));
    EXPECT_LE(items, 6);
    // Counts the offenders, so zero means that each shown item has the item size and no visible
    // label.
    EXPECT_EQ(CountCells(grid,
                         [](const EditorCell& c) {
                           return c.BlockType == piece::kItem && c.piece_shown &&
                                  (c.width != kItemSize || c.label_shown);
                         }),
              0);
    // The steps only turn empty cells into pieces; squares stay (or are hidden at the end).
    EXPECT_LE(CountCells(grid, ShownCode(piece::kSquare)), squares);
    // Triangles carry their turn's placeholder.
    EXPECT_EQ(CountCells(grid,
                         [](const EditorCell& c) {
                           if (c.BlockType != piece::kTriangle) return false;
                           // The numbers don't rise with the angle: 0 gives 51, 270 gives 52, 180
                           // gives 53, and the last branch, meant for 90, gives 54.
                           const int expected = c.turn == 0     ? 51
                                                : c.turn == 270 ? 52
                                                : c.turn == 180 ? 53
                                                                : 54;
                           return c.label != expected;
                         }),
              0);
  }
}

TEST_F(FillStepsTest, TriangleStepReplacesEarlierTriangles) {
  const MapXML_Schema record = Record(171, 10, 2, 70, 40, 4, 0, 0, 0, 0, 0, 110);
  EditorGrid grid(10);
  StageGenerator g = Generator(record, 8);
  g.createfile_xml_defaultblock(grid);
  // Triangles drawn by hand in the top row are removed first.
  for (int column = 1; column <= 11; ++column) {
    // Row 10 is the top row, and this puts 11 triangles in it where the record allows 4. The exact
    // count after the step shows that the old ones are gone and not added to the new.
    grid.cell(10, column) = Piece(piece::kTriangle, PieceSprite::brick_1_1, 90);
  }
  g.createfile_xml_triangleblock(grid);
  EXPECT_EQ(CountCells(grid, ShownCode(piece::kTriangle)), 4);
}

TEST_F(FillStepsTest, BonusStepAndBonusHitPoints) {
  // The stage has 20 * 11 = 220 cells: 100 blank, 100 squares and 20 for bonus squares, whose hit
  // points start at 7.
  const MapXML_Schema record = Record(180, 20, 7, 100, 100, 0, 0, 0, 20, 0, 0, 220);
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    EditorGrid grid(20);
    StageGenerator g = Generator(record, seed);
    g.createfile_xml_defaultblock(grid);
    const int shown_before = CountCells(grid, Shown);
    g.createfile_xml_bonusblock(grid);
    const int bonus = CountCells(grid, ShownCode(piece::kBonusSquare));
    EXPECT_LE(bonus, 20);
    EXPECT_GT(bonus, 0);
    // Each bonus square must have gone into a cell that was not shown; replacing a square would
    // make this sum too small.
    EXPECT_EQ(CountCells(grid, Shown), shown_before + bonus);  // never hides a piece
    int lowest = -1;
    for (int row = 1; row <= 20; ++row) {
      for (int column = 1; column <= 11; ++column) {
        const EditorCell& c = grid.cell(row, column);
        if (c.BlockType != piece::kBonusSquare) continue;
        EXPECT_EQ(c.sprite, PieceSprite::brick_5);
        EXPECT_GE(c.label, 7);
        // Row 1 may have no bonus square for some seeds. Then lowest stays -1 and the check for
        // the exact starting value is skipped.
        if (row == 1) lowest = c.label;
      }
    }
    if (lowest >= 0) {
      EXPECT_EQ(lowest, 7);
    }
    g.createfile_xml_bonusblock_clear(grid);
    EXPECT_EQ(CountCells(grid, ShownCode(piece::kBonusSquare)), 0);
  }
}

TEST_F(FillStepsTest, PlusItemsAtMostOnePerRow) {
  const MapXML_Schema record = Record(190, 16, 2, 90, 86, 0, 0, 0, 0, 0, 0, 176);
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    EditorGrid grid(16);
    StageGenerator g = Generator(record, seed);
    g.createfile_xml_defaultblock(grid);
    g.ChangePlusItem(grid);
    int total = 0;
    for (int row = 1; row <= 16; ++row) {
      // Giving the same row as first and last limits the count to that single row.
      const int in_row = CountCells(grid, ShownCode(piece::kPlusItem), row, row);
      EXPECT_LE(in_row, 1);
      total += in_row;
    }
    // The counter is kept twice, as a number and as the text shown for it, and both must follow
    // the grid.
    EXPECT_EQ(grid.currnetpluscnt_num, total);
    EXPECT_EQ(grid.currnetpluscnt, std::to_string(total));
    g.ChangePlusItem(grid);  // a second press replaces the first one's items
    // If the second press added to the first one's items, 16 rows could end up with as many as 32.
    EXPECT_LE(CountCells(grid, ShownCode(piece::kPlusItem)), 16);
    g.ChangePlusItem_Clear(grid);
    EXPECT_EQ(CountCells(grid, ShownCode(piece::kPlusItem)), 0);
    EXPECT_EQ(grid.currnetpluscnt, "0");
  }
}

TEST_F(FillStepsTest, BonusMarking) {
  EditorGrid grid(3);
  grid.cell(1, 1) = Square(20);
  grid.cell(1, 2) = Square(21);
  grid.cell(1, 3) = Piece(piece::kSquare, PieceSprite::brick_8);
  // This cell tries a sprite other than the plain brick_1: it has to keep brick_8 after the
  // marking.
  grid.cell(1, 3).label = 5;
  StageGenerator g = Generator(Record(101, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 33), 1);
  g.fileName = "MapID";  // works on any map name
  g.ChangeBonusBlock(grid);
  // Marking changes the look and not the kind: the square with label 20 gets the bonus sprite, its
  // neighbour with 21 stays plain, and the marked cell is still a kSquare.
  EXPECT_EQ(grid.cell(1, 1).sprite, PieceSprite::brick_5);
  EXPECT_EQ(grid.cell(1, 2).sprite, PieceSprite::brick_1);
  EXPECT_EQ(grid.cell(1, 3).sprite, PieceSprite::brick_8);
  EXPECT_EQ(grid.cell(1, 1).BlockType, piece::kSquare);
}
