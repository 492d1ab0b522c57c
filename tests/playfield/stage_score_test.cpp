/*
 * Checks how stage score text becomes records and how those records become the two score
 * thresholds of a stage. The parser tests feed raw text and compare whole records; the threshold
 * tests call the static arithmetic directly, then go through AddRecords and Initialize before
 * reading by stage number.
 */
#include <gtest/gtest.h>

#include "playfield/stage/stage_score_file.h"
#include "playfield/stage/star_thresholds.h"
#include "tests/playfield/log_capture.h"

TEST(StageScoreFileTest, ParsesRecordsAndSkipsOddPieces) {
  // Spaces split records just as line ends do. Pieces with three or five numbers are dropped
  // without failing the parse, so stages 4 and 5 are absent.
  const auto r = ParseStageScoreFile(
      "1,108,0,12\r\n2,9,8,1 3,0,0,0\n\n4,5,6\n5,1,2,3,4  6,18,3,2\r\n7,27,0,3");
  ASSERT_TRUE(r.ok()) << r.error;
  const std::vector<MapXML_Score_Schema> expected = {
      {1, 108, 0, 12}, {2, 9, 8, 1}, {3, 0, 0, 0}, {6, 18, 3, 2}, {7, 27, 0, 3}};
  EXPECT_EQ(r.records, expected);
  EXPECT_EQ(r.records[0].LineCount, 12);  // the CR before the line feed is dropped
}

TEST(StageScoreFileTest, NonIntegerPartRejectsTheFile) {
  const auto r = ParseStageScoreFile("1,9,0,1\r\n2,9,x,1\r\n");
  EXPECT_FALSE(r.ok());
  // The valid first line is discarded too, so a caller never gets a partial list.
  EXPECT_TRUE(r.records.empty());
  EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;
  EXPECT_EQ(StageScoreLine({37, 108, 0, 12}), "37,108,0,12\r\n");
}

TEST(StarThresholdsTest, ThresholdTexts) {
  struct Case {
    MapXML_Score_Schema record;
    const char* expected;
  };
  // Both texts are cut to whole numbers, not rounded: 410 * 0.99 = 405.9 gives 405, and 7357.5
  // gives 7357.
  const Case cases[] = {
      {{1, 40, 0, 20}, "405,615"},     // S = 8200, q = 410
      {{1, 30, 30, 5}, "0,0"},         // no bricks
      {{1, 30, 0, 0}, "0,0"},          // no lines
      {{1, 9, 8, 1}, "9,15"},          // one brick: S = 10, q = 10, third = 15, second = 9.9
      {{1, 108, 0, 12}, "4855,7357"},  // S = 58860, q = 4905, third 7357.5
      {{1, 5, 10, 3}, "0,0"},          // fewer cells than blanks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StarThresholds::ThresholdText(c.record), c.expected)
        << c.record.Total << "," << c.record.Blank << "," << c.record.LineCount;
  }
  // The sum 10 + 20 + ... + 10n; 40 bricks give 8200.
  for (int64_t n = 0; n < 300; ++n) {
    EXPECT_EQ(StarThresholds::GetSumTotalScore(n), n == 0 ? 0 : 5 * n * (n + 1)) << n;
  }
}

TEST(StarThresholdsTest, DefaultsAndFirstRecordWins) {
  StarThresholds t;
  EXPECT_EQ(t.GetScore(1), "0,0");  // before Initialize
  t.AddRecords({{1, 40, 0, 20}, {1, 9, 8, 1}, {3, 9, 8, 1}});
  {
    LogCapture log;
    t.Initialize();
    ASSERT_EQ(log.lines().size(), 1u);  // one warning for all stages without a record
    EXPECT_NE(log.lines()[0].find("first: 2"), std::string::npos) << log.lines()[0];
  }
  EXPECT_EQ(t.GetScore(1), "405,615");
  EXPECT_EQ(t.GetStageLine(1), 20);
  EXPECT_EQ(t.GetScore(2), "0,0");
  EXPECT_EQ(t.GetStageLine(2), 0);
  EXPECT_EQ(t.GetScore(3), "9,15");
  // Stage 500000 still reads as zeros; the fixed defaults start one above it.
  EXPECT_EQ(t.GetScore(500000), "0,0");
  EXPECT_EQ(t.GetScore(500001), "2000,3000");
  EXPECT_EQ(t.GetStageLine(500001), 70);
  EXPECT_EQ(t.GetScore(-4), "0,0");
}
