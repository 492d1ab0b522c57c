/*
 * Checks how the stage generator works out hit points line by line and puts them on a board. A
 * test typically builds a generator from one record and a seed, fills a grid by hand, runs one
 * tuning step and compares the labels with m_LineHp, which that step fills with the lowest line at
 * index 0. Random results are checked as ranges or frequencies over many draws or seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "editor/map_tool_modes.h"
#include "tests/editor/generator_fixture.h"

namespace {

class HpTuningTest : public ::testing::Test {
 protected:
  // Replaces the fixture's generator, so a reference returned by an earlier call is no longer
  // valid. fileName becomes the stage number as text; the ramp test overwrites it.
  StageGenerator& Generator(const MapXML_Schema& record, uint64_t seed = 1) {
    params_ = MapXmlParams();
    params_.AddRecord(record);
    generator_ = std::make_unique<StageGenerator>(params_, seed);
    generator_->fileName = std::to_string(record.Stage);
    return *generator_;
  }
  MapXmlParams params_;
  std::unique_ptr<StageGenerator> generator_;
};

}  // namespace

TEST_F(HpTuningTest, LowestLineBands) {
  StageGenerator& g = Generator(Record(250, 10, 2, 0, 110, 0, 0, 0, 0, 0, 0, 110));
  std::map<int, int> seen;
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) ++seen[g.GetFirstHP(250)];
  // The values 60 to 64 come up at 3 percent each and 65 to 69 at 17 percent each, so 15 + 85 =
  // 100. With 40000 draws the standard deviation of a share is below 0.002, well inside the 0.01
  // tolerance.
  ASSERT_EQ(seen.size(), 10u);
  for (const auto& [value, count] : seen) {
    ASSERT_GE(value, 60);
    ASSERT_LE(value, 69);
    const double share = static_cast<double>(count) / kDraws;
    EXPECT_NEAR(share, value <= 64 ? 0.03 : 0.17, 0.01) << value;
  }
  struct Case {
    int stage;
    int low;
    int high;
  };
  // The stages sit on both sides of the band edges: 100 still gives 0 while 101 starts at 50, and
  // the steps after 500 and 650 are met the same way.
  for (const Case c : {Case{100, 0, 0}, Case{101, 50, 59}, Case{500, 80, 89}, Case{501, 90, 95},
                       Case{650, 90, 95}, Case{651, 98, 103}, Case{12000, 98, 103}}) {
    for (int i = 0; i < 200; ++i) {
      const int v = g.GetFirstHP(c.stage);
      ASSERT_GE(v, c.low) << c.stage;
      ASSERT_LE(v, c.high) << c.stage;
    }
  }
}

TEST_F(HpTuningTest, LineGrowthRules) {
  for (const int lines : {8, 30}) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      StageGenerator& g =
          Generator(Record(300, lines, 4, 0, 11 * lines, 0, 0, 0, 0, 0, 0, 11 * lines), seed);
      EditorGrid grid(lines);
      FillSquares(grid, lines);
      g.SetBlockHP_Clear(grid);
      ASSERT_EQ(grid.m_LineHp.size(), static_cast<size_t>(lines));
      const auto& hp = grid.m_LineHp;
      // Ordinary growth of line index lines - 3 must stay within 2.3 times the first line, for
      // example 138 for a first line of 60; otherwise the line grows by 1 percent.
      const int cap = static_cast<int>(std::nearbyint(static_cast<float>(hp[0].Hp) * 2.3f));
      for (int i = 1; i < lines; ++i) {
        const int p = hp[i - 1].Hp;
        const int h = hp[i].Hp;
        auto grown = [&](int r) {
          return static_cast<int>(std::ceil(static_cast<float>(p) * (1.0f + r * 0.0001f)));
        };
        // With 30 lines the drop falls on indices 14, 17, 20, 23 and 26; with 8 lines there is
        // none.
        const bool slow = i >= 14 && i % 3 == 2 && i < lines - 3;
        // The branch order matters where ranges overlap: with 8 lines, index 5 is also lines - 3,
        // yet it follows the early rule of 2 to 3.99 percent.
        if (i <= 5) {
          EXPECT_GE(h, grown(200)) << lines << " line " << i;
          EXPECT_LE(h, grown(399)) << lines << " line " << i;
        } else if (i >= lines - 2) {
          EXPECT_EQ(h, static_cast<int>(std::ceil(static_cast<float>(p) * 1.01f))) << i;
        } else if (i == lines - 3) {
          EXPECT_TRUE((h >= grown(300) && h <= grown(399) && h <= cap) ||
                      h == static_cast<int>(std::ceil(static_cast<float>(p) * 1.01f)))
              << i;
        } else if (slow) {
          EXPECT_LT(h, p) << "slow track at line " << i;
        } else if (i % 3 == 0) {
          EXPECT_EQ(h, static_cast<int>(std::ceil(static_cast<float>(p) * 1.05f))) << i;
        } else {
          EXPECT_GE(h, grown(520)) << i;
          EXPECT_LE(h, grown(719)) << i;
        }
        // Every square of the line shows the line's value.
        EXPECT_EQ(grid.cell(i + 1, 6).label, h);
      }
      EXPECT_EQ(hp[0].BonusHp, 4);
      for (const auto& line : hp) EXPECT_GE(line.BonusHp, 4);
    }
  }
}

TEST_F(HpTuningTest, PieceCodesChangeTheLineValue) {
  StageGenerator& g = Generator(Record(120, 2, 3, 0, 22, 0, 0, 0, 0, 0, 0, 22));
  EditorGrid grid(2);
  const int codes[] = {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 20};
  for (int i = 0; i < 11; ++i) grid.cell(1, i + 1) = Piece(codes[i], PieceSprite::brick_1);
  g.SetBlockHP_Clear(grid);
  const int h = grid.m_LineHp[0].Hp;
  ASSERT_GE(h, 50);
  EXPECT_EQ(grid.cell(1, 1).label, h);
  EXPECT_EQ(grid.cell(1, 2).label, 2 * h);
  EXPECT_EQ(grid.cell(1, 2).label_color, LabelColor::Green);
  EXPECT_EQ(grid.cell(1, 3).sprite, PieceSprite::brick_1_1);
  EXPECT_EQ(grid.cell(1, 4).label, h / 2);
  // Code 10 gets twice the rounded-down half: for h = 55, code 7 shows 27 and code 10 shows 54.
  EXPECT_EQ(grid.cell(1, 7).label, h - h % 2);
  EXPECT_EQ(grid.cell(1, 10).sprite, PieceSprite::brick_lock_6);
  EXPECT_EQ(grid.cell(1, 11).sprite, PieceSprite::brick_lock_6_1);
}

TEST_F(HpTuningTest, BlastMarksDoubleTheirCells) {
  const MapXML_Schema record = Record(130, 8, 3, 0, 88, 0, 0, 0, 0, 0, 0, 88);
  StageGenerator& g = Generator(record);
  EditorGrid grid(8);
  FillSquares(grid, 8);
  grid.cell(4, 3) = Piece(piece::kBomb, PieceSprite::brick_item_A_2);  // horizontal
  grid.cell(4, 9) = Piece(piece::kBomb, PieceSprite::brick_item_A_1);  // another bomb
  grid.cell(4, 6) = Piece(piece::kBonusSquare, PieceSprite::brick_5);
  grid.cell(8, 5) = Piece(piece::kItem, PieceSprite::item_4);  // spread: marks nothing
  g.SetBlockHP(grid);
  const int h = grid.m_LineHp[3].Hp;
  for (int column = 1; column <= 11; ++column) {
    const EditorCell& c = grid.cell(4, column);
    // The horizontal bomb in column 3 marks its whole row. Bombs keep the plain line value and the
    // bonus square its bonus value, while the plain squares are doubled and take the brick_8 look.
    if (column == 3 || column == 9) {
      EXPECT_EQ(c.label, h) << column;
    } else if (column == 6) {
      EXPECT_EQ(c.label, grid.m_LineHp[3].BonusHp);
    } else {
      EXPECT_EQ(c.label, 2 * h) << column;
      EXPECT_EQ(c.sprite, PieceSprite::brick_8);
      EXPECT_EQ(c.label_color, LabelColor::Green);
    }
  }
  for (int column : {4, 6}) EXPECT_EQ(grid.cell(7, column).label, grid.m_LineHp[6].Hp);
}

TEST_F(HpTuningTest, NeighbourMarks) {
  struct Case {
    const char* name;
    int row;
    int column;
    PieceSprite sprite;
    int low;
    int high;
  };
  // The limits follow from the neighbours that exist: a corner cell has 3, and a cell in column 11
  // has 5 because column 12 is off the board. Inside there are 8, of which 5 to 7 get marked.
  const Case cases[] = {
      {"surround bomb in a corner", 1, 1, PieceSprite::brick_item_A_4, 3, 3},
      {"vertical bomb on the right edge", 4, 11, PieceSprite::brick_item_A_1, 5, 5},
      {"vertical bomb inside", 4, 6, PieceSprite::brick_item_A_1, 5, 7},
      {"column item in column 9", 5, 9, PieceSprite::item_1, 5, 7},
      {"spread item", 4, 6, PieceSprite::item_4, 0, 0},
  };
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    for (const auto& c : cases) {
      StageGenerator& g = Generator(Record(140, 8, 3, 0, 88, 0, 0, 0, 0, 0, 0, 88), seed);
      EditorGrid grid(8);
      FillSquares(grid, 8);
      const int code = c.sprite == PieceSprite::item_1 || c.sprite == PieceSprite::item_4
                           ? piece::kItem
                           : piece::kBomb;
      grid.cell(c.row, c.column) = Piece(code, c.sprite);
      g.SetBlockHP(grid);
      const int marks = static_cast<int>(g.BlockHP_LineData_Bomb.size());
      EXPECT_GE(marks, c.low) << c.name;
      EXPECT_LE(marks, c.high) << c.name;
      // In a mark xpos is the row and ypos the column, and m_LineHp is indexed by row minus one.
      for (const auto& m : g.BlockHP_LineData_Bomb) {
        EXPECT_LE(std::abs(m.xpos - c.row), 1) << c.name;
        EXPECT_LE(std::abs(m.ypos - c.column), 1) << c.name;
        EXPECT_EQ(grid.cell(m.xpos, m.ypos).label, 2 * grid.m_LineHp[m.xpos - 1].Hp) << c.name;
      }
    }
  }
}

TEST_F(HpTuningTest, RampAndPercentTools) {
  struct Case {
    const char* stage;
    int first;
  };
  for (const Case c : {Case{"123", 50}, Case{"840", 62}, Case{"841", 76}, Case{"58", 45}}) {
    StageGenerator& g = Generator(Record(999, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The ramp goes by fileName and not by the record's stage: the record says 999 each time, yet
    // the first value changes with the name.
    g.fileName = c.stage;
    EditorGrid grid(12);
    FillSquares(grid, 12);
    grid.cell(2, 2).label = 10;
    g.createstage_changenum(grid);
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(grid.cell(row, 1).label, c.first + row - 1);
    EXPECT_EQ(grid.cell(2, 2).label, 10);  // 10 or less stays
    EXPECT_EQ(grid.cell(11, 1).label, 80);
  }
  StageGenerator& g = Generator(Record(999, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EditorGrid grid(1);
  const int labels[] = {5, 6, 7, 9, 100};
  const int expected[] = {5, 9, 10, 14, 150};
  for (int i = 0; i < 5; ++i) grid.cell(1, i + 1).label = labels[i];
  // The label 5 stays, and the rest round half to even: 7 gives 10.5 and so 10, 9 gives 13.5 and
  // so 14.
  g.ChangeHPBlock_Percent(grid, 1.5f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.cell(1, i + 1).label, expected[i]) << labels[i];
  // Whatever is typed, a label stays a hit-point count; a factor that is no number does nothing.
  struct Factor {
    float percent;
    int expect;
  };
  // Products are held between 1 and kMaxCellHp, since 1e30 or 3e9 times 100 does not fit a 32-bit
  // int. Infinity and NaN leave the 100 unchanged.
  for (const Factor f : {Factor{1e30f, kMaxCellHp}, Factor{3e9f, kMaxCellHp}, Factor{-2.0f, 1},
                         Factor{0.0f, 1}, Factor{std::numeric_limits<float>::infinity(), 100},
                         Factor{std::numeric_limits<float>::quiet_NaN(), 100}}) {
    grid.cell(1, 5).label = 100;
    g.ChangeHPBlock_Percent(grid, f.percent);
    EXPECT_EQ(grid.cell(1, 5).label, f.expect) << f.percent;
  }

  for (int i = 0; i < 500; ++i) {
    const float plus = g.GetPercent_Plus(12, 40);
    EXPECT_TRUE(plus == 0.04f || plus == 0.09f || plus == 0.14f || plus == 0.22f || plus == 0.30f);
  }
  EXPECT_EQ(g.plus_per3, 300);  // 12 lies above 10 and at most mid = 20
  g.GetPercent_Minus(100, 40);
  EXPECT_EQ(g.minus_per1, 3000);
}
