/*
 * Checks the stage map text format in both directions, parsing text into cells and writing rows
 * back out as text. A map is two blocks of comma-separated rows, kinds first and hit points
 * second, split by a "[data]" line; both run from the top row down, so the last line of a block is
 * row 0. The parser gives either a cell list sorted by row and then column, or an error and no
 * cells, so tests look at ok() before the cells. The writer's tests feed its output back through
 * the parser to compare cells.
 */
#include "playfield/stage/stage_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playfield/log_capture.h"

namespace {

// Joins lines with CR LF after each.
std::string Text(const std::vector<std::string>& lines) {
  // The parser needs CR LF; text with bare line feeds is refused for want of a separator.
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// The last line of each block is row 0, so kind 1 with 5 hit points lands in cell 0 and kind 101
// with 0 in cell 1.
const std::vector<std::string> kExample = {
    "[data]", "0,0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,0,", "1,101,0,0,0,0,0,0,0,0,0,",
    "[data]", "0,0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,0,", "5,0,0,0,0,0,0,0,0,0,0,",
};

struct Cell {
  BrickType kind;
  int hp;
  float x;
  float y;
};

std::vector<Cell> Cells(const StageMapReadResult& r) {
  std::vector<Cell> out;
  for (const auto& c : r.cells) out.push_back({c.bricktype, c.hp, c.brickpos_x, c.brickpos_y});
  return out;
}

}  // namespace

TEST(StageMapParseTest, ExampleGivesSortedCells) {
  const auto r = ParseStageMap(Text(kExample), "map/1");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.cells.size(), 33u);
  EXPECT_EQ(r.cells[0].bricktype, BrickType::Normal);
  EXPECT_EQ(r.cells[0].hp, 5);
  EXPECT_EQ(r.cells[1].bricktype, BrickType::ItemPlus1);
  EXPECT_EQ(r.cells[1].hp, 0);
  for (size_t i = 0; i < r.cells.size(); ++i) {
    const StateIn& c = r.cells[i];
    // Cells run row by row, 11 to a row: i = 12 is column 1, row 1.
    EXPECT_EQ(c.brickpos_x, static_cast<float>(i % 11));
    EXPECT_EQ(c.brickpos_y, static_cast<float>(i / 11));
    EXPECT_EQ(c.brickglobalpos_y, c.brickpos_y);
    EXPECT_EQ(c.bricksprite_num, 1);
    EXPECT_EQ(c.multi_x, 1);
    EXPECT_FALSE(c.belongwall);
  }
}

TEST(StageMapParseTest, TolerantForms) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Cell> expected;
  };
  // In the short-row case "1,1," is the upper line, so it becomes row 1 and follows the three
  // cells of row 0. Its other columns give no cell, hence 3 + 2 = 5; the hit points missing from
  // "0," count as 0.
  const Case cases[] = {
      {"member names for kinds",
       Text({"[data]", "Normal,ItemPlus1,", "[data]", "7,0,"}),
       {{BrickType::Normal, 7, 0, 0}, {BrickType::ItemPlus1, 0, 1, 0}}},
      {"junk first line",
       Text({"hello", "2,", "[data]", "3,"}),
       {{BrickType::Triangle_RB, 3, 0, 0}}},
      {"empty lines anywhere",
       "\r\n[data]\r\n\r\n1,\r\n[data]\r\n\r\n4,\r\n\r\n\r\n",
       {{BrickType::Normal, 4, 0, 0}}},
      {"short rows leave missing columns out",
       Text({"[data]", "1,1,", "0,0,0,", "[data]", "2,3,", "0,"}),
       {{BrickType::None, 0, 0, 0},
        {BrickType::None, 0, 1, 0},
        {BrickType::None, 0, 2, 0},
        {BrickType::Normal, 2, 0, 1},
        {BrickType::Normal, 3, 1, 1}}},
      {"no trailing comma, blanks around numbers",
       Text({"[data]", " 1 , 24", "[data]", "6,  8 "}),
       {{BrickType::Normal, 6, 0, 0}, {BrickType::NormalHp2, 8, 1, 0}}},
      {"kind 0 cells are part of the list",
       Text({"[data]", "0,0,", "[data]", "0,0,"}),
       {{BrickType::None, 0, 0, 0}, {BrickType::None, 0, 1, 0}}},
  };
  for (const auto& c : cases) {
    const auto r = ParseStageMap(c.text, "map/t");
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    const auto cells = Cells(r);
    ASSERT_EQ(cells.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].kind, c.expected[i].kind) << c.name << " cell " << i;
      EXPECT_EQ(cells[i].hp, c.expected[i].hp) << c.name << " cell " << i;
      EXPECT_EQ(cells[i].x, c.expected[i].x) << c.name << " cell " << i;
      EXPECT_EQ(cells[i].y, c.expected[i].y) << c.name << " cell " << i;
    }
  }
}

TEST(StageMapParseTest, LastSeparatorSplitsTheBlocks) {
  // A "[data]" line inside the kind block is not a kind, so it is rejected; the separator is
  // the last one and the hit-point rows follow it.
  const auto r = ParseStageMap(Text({"[data]", "1,", "2,", "[data]", "5,", "6,"}), "map/t");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.cells[0].hp, 6);  // the last line is row 0
  EXPECT_EQ(r.cells[0].bricktype, BrickType::Triangle_RB);
  const auto twice = ParseStageMap(Text({"[data]", "1,", "[data]", "[data]", "5,"}), "map/t");
  EXPECT_FALSE(twice.ok());
}

TEST(StageMapParseTest, RejectsMalformedMapsWhole) {
  // 1001 rows in both blocks, one over the limit, so that a difference in row counts cannot be the
  // reason for refusal.
  std::vector<std::string> tall{"[data]"};
  tall.insert(tall.end(), kMaxStageMapRows + 1, "1,");
  tall.push_back("[data]");
  tall.insert(tall.end(), kMaxStageMapRows + 1, "1,");
  struct Case {
    const char* name;
    std::string text;
    const char* message_part;
  };
  const Case cases[] = {
      {"unknown kind", Text({"[data]", "1,Brick,", "[data]", "1,1,"}), "line 2"},
      {"kind out of range", Text({"[data]", "1,41,", "[data]", "1,1,"}), "kind 41"},
      {"twelve entries", Text({"[data]", "1,1,1,1,1,1,1,1,1,1,1,1,", "[data]", "1,"}),
       "more than 11"},
      {"row counts differ", Text({"[data]", "1,", "1,", "[data]", "1,"}), "2 kind rows but 1"},
      {"hit point without kind", Text({"[data]", "1,", "[data]", "1,2,"}), "line 4"},
      {"hit point not an integer", Text({"[data]", "1,", "[data]", "1.5,"}), "\"1.5\""},
      {"hit point out of range", Text({"[data]", "1,", "[data]", "3000000000,"}), "line 4"},
      {"negative hit points", Text({"[data]", "1,", "[data]", "-3,"}), "negative"},
      {"no separator", Text({"[data]", "1,", "5,"}), "separator"},
      {"line feeds only", "[data]\n1,\n[data]\n5,\n", "separator"},
      {"empty text", "", "empty"},
      {"too many rows", Text(tall), "more than 1000 rows"},
  };
  for (const auto& c : cases) {
    const auto r = ParseStageMap(c.text, "map/42");
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.cells.empty()) << c.name;
    EXPECT_NE(r.error.find("map/42"), std::string::npos) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.message_part), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(StageMapParseTest, ZeroHitPointBrickGetsOneAndIsLogged) {
  LogCapture log;
  // Four kinds but three hit-point entries: the missing fourth reads as 0, and only Normal and the
  // bomb are raised to 1, which gives the two log lines.
  const auto r = ParseStageMap(Text({"[data]", "1,16,101,6,", "[data]", "0,0,0,"}), "map/9");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.cells[0].hp, 1);  // Normal with 0 hit points
  EXPECT_EQ(r.cells[1].hp, 0);  // no-damage locked brick keeps 0
  EXPECT_EQ(r.cells[2].hp, 0);  // item
  EXPECT_EQ(r.cells[3].hp, 1);  // bomb whose hit-point entry is missing
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("map/9"), std::string::npos);
  EXPECT_NE(lines[0].find("column 0 row 0"), std::string::npos);
}

namespace {

StageMapRow Row(std::initializer_list<StageMapCell> cells) {
  // Columns without a given cell stay value-initialised, and callers must not pass more cells than
  // a row holds.
  StageMapRow row{};
  size_t i = 0;
  for (const auto& c : cells) row[i++] = c;
  return row;
}

}  // namespace

TEST(StageMapWriteTest, EmptyGridWritesTenRowsPerBlock) {
  // Twelve blank rows go in and ten come out: blank rows at the top are cut, but not below ten.
  const std::vector<StageMapRow> rows(12);
  const std::string text = WriteStageMap(rows);
  std::vector<std::string> expected{"[data]"};
  for (int i = 0; i < 10; ++i) expected.push_back("0,0,0,0,0,0,0,0,0,0,0,");
  expected.push_back("[data]");
  for (int i = 0; i < 10; ++i) expected.push_back("0,0,0,0,0,0,0,0,0,0,0,");
  EXPECT_EQ(text, Text(expected));
}

TEST(StageMapWriteTest, RowRule) {
  std::vector<StageMapRow> rows(16);
  rows[0] = Row({{BrickType::Normal, 5}, {BrickType::ItemPlus1, 0}});
  rows[11] = Row({{BrickType::ItemPlus1, 0}, {BrickType::NMNormal_ND, 0}});  // blank: items, ND
  rows[12] = Row({{BrickType::Triangle_LB, 9}});                             // used
  rows[14] = Row({{BrickType::Spread, 0}});  // blank above the highest used row: dropped
  const std::string text = WriteStageMap(rows);
  const auto r = ParseStageMap(text, "map/w");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.cells.size(), 13u * 11u);  // rows 1 to 13, the blank row 12 kept in place
  EXPECT_EQ(r.cells[0].hp, 5);
  EXPECT_EQ(r.cells[1].bricktype, BrickType::ItemPlus1);
  // The index is row * 11 + column, so 11 * 11 = 121 opens row 11 and 12 * 11 = 132 opens row 12.
  EXPECT_EQ(r.cells[11 * 11].bricktype, BrickType::ItemPlus1);
  EXPECT_EQ(r.cells[11 * 11 + 1].bricktype, BrickType::NMNormal_ND);
  EXPECT_EQ(r.cells[12 * 11].bricktype, BrickType::Triangle_LB);
  EXPECT_EQ(r.cells[12 * 11].hp, 9);
  EXPECT_EQ(text.substr(0, 8), "[data]\r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(StageMapWriteTest, RoundTripKeepsEveryCell) {
  std::vector<StageMapRow> rows(14);
  int v = 0;
  for (auto& row : rows) {
    for (auto& cell : row) {
      // Kinds cycle through 0 to 25, except that each 27th cell takes one from 101 to 105, such as
      // v = 26 giving 101 + 26 % 5 = 102.
      const int kind = v % 27 == 26 ? 101 + v % 5 : v % 26;
      // A damageable kind must not get 0 here, as the parser would raise it to 1 and the
      // comparison would fail. 1 + v also differs from cell to cell, so a misplaced brick shows
      // up.
      cell = {static_cast<BrickType>(kind),
              IsDamageableKind(static_cast<BrickType>(kind)) ? 1 + v : 0};
      ++v;
    }
  }
  const auto r = ParseStageMap(WriteStageMap(rows), "map/rt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.cells.size(), rows.size() * 11);
  for (size_t i = 0; i < r.cells.size(); ++i) {
    EXPECT_EQ(r.cells[i].bricktype, rows[i / 11][i % 11].kind) << i;
    EXPECT_EQ(r.cells[i].hp, rows[i / 11][i % 11].hp) << i;
  }
}
