/*
 * Checks how map texts are scored and how the scores of many stages are exported. Cells are taken
 * in reading order in groups of nine, across row ends, and a group with at least one brick adds 9
 * to Total, its other cells to Blank and 1 to LineCount. Cells left over after the last full group
 * do not count.
 */
#include "editor/stage_score_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map text whose type rows are `rows` (top first, 11 entries each) and whose HP rows are 0.
std::string MapText(const std::vector<std::vector<int>>& rows) {
  std::string kinds;
  std::string hps;
  for (const auto& row : rows) {
    for (int v : row) {
      kinds += std::to_string(v) + ",";
      hps += "0,";
    }
    kinds += "\r\n";
    hps += "\r\n";
  }
  return "[data]\r\n" + kinds + "[data]\r\n" + hps;
}

std::vector<std::vector<int>> Rows(int count, int fill = 0) {
  return std::vector<std::vector<int>>(count, std::vector<int>(11, fill));
}

}  // namespace

TEST(StageScoreCountTest, GroupsOfNineCells) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> rows;
    StageScoreCount expected;
  };
  auto top_first = Rows(10);
  top_first[0][0] = 1;
  auto top_ninth = Rows(10);
  top_ninth[0][8] = 1;
  auto last_two = Rows(10);
  last_two[9][9] = last_two[9][10] = 1;
  auto items = Rows(10);
  for (int c = 0; c < 9; ++c) items[0][c] = 101 + c % 5;
  auto items_and_brick = items;
  items_and_brick[0][4] = 25;
  auto ten_full = Rows(10, 1);
  auto kinds = Rows(1);
  kinds[0] = {41, 0, 101, 105, 0, 0, 0, 0, 16, 0, 0};  // wall kind and items are no bricks
  // Expected values are Total, Blank and LineCount. Ten full rows are 110 cells, which make 12
  // groups and 108 cells with two left over; bricks in those two alone score nothing.
  const Case cases[] = {
      {"all empty", Rows(10), {0, 0, 0}},
      {"one brick first", top_first, {9, 8, 1}},
      {"one brick ninth", top_ninth, {9, 8, 1}},
      {"ten full rows", ten_full, {108, 0, 12}},
      {"bricks in the leftover cells", last_two, {0, 0, 0}},
      {"nine items", items, {0, 0, 0}},
      {"eight items and a brick", items_and_brick, {9, 8, 1}},
      {"ND brick counts, wall kind does not", kinds, {9, 8, 1}},
  };
  for (const auto& c : cases) {
    const auto r = CountStageScoreFromMapText(MapText(c.rows), "map/t");
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(r.count, c.expected)
        << c.name << ": " << r.count.Total << "," << r.count.Blank << "," << r.count.LineCount;
  }
}

TEST(StageScoreCountTest, ExportCountsEveryStageAndSkipsMissingOnes) {
  const std::string full = MapText(Rows(10, 1));
  const std::string empty = MapText(Rows(10));
  // The source hands out views, so both strings must outlive the export.
  auto source = [&](int stage) -> std::optional<std::string_view> {
    if (stage == 2) return std::nullopt;
    return stage == 12000 ? std::string_view(full) : std::string_view(empty);
  };
  const StageScoreExport out = ExportStageScores(source, 12000);
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(out.maps_counted, 11999);
  // Each line holds the stage and its three counts. Stage 2 has no map and gets no line, so 3
  // follows 1.
  EXPECT_EQ(out.text.substr(0, 16), "1,0,0,0\r\n3,0,0,0");
  EXPECT_EQ(out.text.substr(out.text.size() - 16), "12000,108,0,12\r\n");

  const std::string bad = "[data]\r\n1,Brick,\r\n[data]\r\n1,1,\r\n";
  const StageScoreExport failed = ExportStageScores(
      [&](int stage) -> std::optional<std::string_view> {
        return stage == 3 ? std::string_view(bad) : std::string_view(empty);
      },
      10);
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(failed.text.empty());
  EXPECT_NE(failed.error.find("map/3 line 2"), std::string::npos) << failed.error;
}
