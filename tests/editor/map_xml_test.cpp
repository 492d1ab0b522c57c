/*
 * Checks how stage records are read from XML text, corrected when their budgets cannot fit the
 * grid, and found again by stage number. Stage and Doc build small documents for LoadText, which
 * fills xml_sample and clamp_reports or returns an error with its place. ClampBudgets is also run
 * alone on single records. The last test compares the committed map.xml with the output of
 * WriteMapXml and checks the budgets of all its stages.
 */
#include "editor/map_xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/stage_params_formula.h"

namespace {

// Puts one whole element on a single line, so the line numbers in the expected errors can be
// counted. The stage text goes in unchanged, which lets a test pass blanks or words.
std::string Stage(const std::string& stage, const std::string& extra = "") {
  return "<s><Stage>" + stage +
         "</Stage><LineCount>12</LineCount><StartHp>50</StartHp><StartHpBonus>2</StartHpBonus>"
         "<Blank>40</Blank><Default>60</Default>" +
         extra + "</s>\n";
}

std::string Doc(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!-- prolog comments are fine -->\n<r>\n" + body + "</r>\n";
}

}  // namespace

TEST(MapXmlTest, AcceptsAndSkipsStageElements) {
  MapXmlParams p;
  const auto r = p.LoadText(
      Doc(Stage("100") + Stage("101", "<Total>132</Total><Triangle> 7 </Triangle>") +
          "<s><Stage/><LineCount>1</LineCount></s>\n<s><Stage></Stage></s>\n" + Stage("MapID") +
          Stage("205", "<Total>120</Total><Item>0x10</Item><BrickItem>2.5</BrickItem>") +
          Stage("205", "<Total>99</Total>") + Stage(" +300 ", "<Unknown>3</Unknown>")),
      "map.xml");
  ASSERT_TRUE(r.ok) << r.error;
  // The four are 101, both records of 205, and 300. Stage 100, the empty Stage elements and the
  // word "MapID" are passed over without an error, even where other fields are missing too.
  ASSERT_EQ(p.xml_sample.size(), 4u);
  EXPECT_EQ(p.Find(100), nullptr);
  ASSERT_NE(p.Find(101), nullptr);
  EXPECT_EQ(*p.Find(101), MapXML_Schema(101, 12, 50, 2, 40, 60, 7, 0, 0, 0, 0, 0, 132));
  const MapXML_Schema* twice = p.Find(205);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->Total, 120);  // the first of two records
  EXPECT_EQ(twice->Item, 0);     // hexadecimal and fractions read as 0
  EXPECT_EQ(twice->BrickItem, 0);
  ASSERT_NE(p.Find(300), nullptr);
  EXPECT_EQ(p.Find(300)->Total, 0);       // no Total element: 0, and then no room for pieces
  EXPECT_FALSE(p.clamp_reports.empty());  // stage 300: 60 squares in a Total of 0
}

TEST(MapXmlTest, FailuresNameFileAndLineAndKeepEarlierRecords) {
  struct Case {
    const char* name;
    std::string text;
    const char* where;
  };
  const Case cases[] = {
      {"comment among stages", Doc(Stage("101") + "<!-- a note -->\n" + Stage("102")),
       "map.xml:5:"},
      {"element without Stage", Doc(Stage("101") + "<s><LineCount>3</LineCount></s>\n"),
       "map.xml:5:"},
      {"missing Default",
       Doc(Stage("101") + "<s><Stage>102</Stage><LineCount>1</LineCount><StartHp>1</StartHp>"
                          "<StartHpBonus>1</StartHpBonus><Blank>1</Blank></s>\n"),
       "map.xml:5: stage 102 has no <Default>"},
      {"not well-formed", Doc(Stage("101") + "<s><Stage>102</Stage>\n"), "not well-formed"},
  };
  for (const auto& c : cases) {
    MapXmlParams p;
    const auto r = p.LoadText(c.text, "map.xml");
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.where), std::string::npos) << c.name << ": " << r.error;
    // The one record is stage 101, read before the faulty element. For text that is not
    // well-formed no number of kept records is promised.
    if (std::string(c.name) != "not well-formed") {
      EXPECT_EQ(p.xml_sample.size(), 1u) << c.name;
    }
  }
  MapXmlParams missing;
  const auto r = missing.XMLLoad("/nonexistent/map.xml");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/nonexistent/map.xml"), std::string::npos);
}

TEST(MapXmlTest, ImpossibleBudgetsAreClampedAndReported) {
  struct Case {
    MapXML_Schema in;
    MapXML_Schema out;
    const char* report;
  };
  // The fields run Stage, LineCount, StartHp, StartHpBonus, Blank, Default, Triangle, Item,
  // BrickItem, DefaultHpBonus, DefaultFix, TriangleFix, Total. A row has 11 cells, so 2 rows allow
  // a Total of 22. In stage 103, 20 + 10 + 5 is 5 over 30, and squares drop to 15. In stage 104,
  // 30 + 10 locked pieces are 7 over 33, and DefaultFix drops to 23.
  const Case cases[] = {
      // Counts negative.
      {{101, 10, 50, -2, -5, 50, 0, 0, 0, 0, 0, 0, 110},
       {101, 10, 50, 0, 0, 50, 0, 0, 0, 0, 0, 0, 110},
       "StartHpBonus -2 is negative"},
      // Total above the grid of LineCount rows.
      {{102, 2, 50, 2, 2, 10, 0, 0, 0, 0, 0, 0, 40},
       {102, 2, 50, 2, 2, 10, 0, 0, 0, 0, 0, 0, 22},
       "Total 40 exceeds the 22 cells"},
      // More pieces than cells: squares go first, then the others in turn.
      {{103, 3, 50, 2, 0, 20, 10, 5, 0, 0, 0, 0, 30},
       {103, 3, 50, 2, 0, 15, 10, 5, 0, 0, 0, 0, 30},
       "35 pieces exceed Total 30"},
      // Locked pieces beyond rows 1 to 3.
      {{104, 20, 50, 2, 0, 0, 0, 0, 0, 0, 30, 10, 220},
       {104, 20, 50, 2, 0, 0, 0, 0, 0, 0, 23, 10, 220},
       "exceed the 33 cells of rows 1 to 3"},
      // No rows.
      {{105, 0, 50, 2, 5, 5, 0, 0, 0, 0, 0, 0, 11},
       {105, 1, 50, 2, 5, 5, 0, 0, 0, 0, 0, 0, 11},
       "LineCount 0 is below 1"},
  };
  for (const auto& c : cases) {
    MapXML_Schema r = c.in;
    const auto reports = ClampBudgets(r);
    EXPECT_EQ(r, c.out) << c.report;
    ASSERT_FALSE(reports.empty()) << c.report;
    bool found = false;
    for (const auto& line : reports) {
      // rfind with position 0 matches only at the very start, so each report must open with its
      // stage number.
      EXPECT_EQ(line.rfind("stage " + std::to_string(c.in.Stage) + ":", 0), 0u) << line;
      found = found || line.find(c.report) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.report << " / " << reports[0];
  }
  // The parts add up to exactly 110, the full Total: a budget with no room left is still valid.
  MapXML_Schema fine(106, 10, 50, 2, 40, 60, 5, 2, 2, 1, 0, 0, 110);
  EXPECT_TRUE(ClampBudgets(fine).empty());
}

TEST(MapXmlTest, CommittedFileIsTheFormulasAndNeedsNoClamping) {
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/resources/maps/map.xml", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  // The file was opened in binary mode, so line endings count in this comparison too. A plain
  // truth check prints the command on failure and not two complete files.
  EXPECT_TRUE(text.str() == WriteMapXml(101, 12000))
      << "remake it with: zv_stagegen write-params --out resources/maps/map.xml";
  MapXmlParams p;
  const auto r = p.LoadText(text.str(), "map.xml");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(p.xml_sample.size(), 11900u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(p.clamp_reports.empty()) << p.clamp_reports.front();
  for (int stage = 101; stage <= 12000; ++stage) {
    const MapXML_Schema* rec = p.Find(stage);
    ASSERT_NE(rec, nullptr) << stage;
    EXPECT_EQ(rec->Total, 11 * rec->LineCount);
    EXPECT_EQ(rec->Blank + rec->Default + rec->Triangle + rec->Item + rec->BrickItem +
                  rec->DefaultHpBonus + rec->DefaultFix + rec->TriangleFix,
              rec->Total);
  }
  // Difficulty grows: more rows and fewer empty cells late than early.
  EXPECT_LT(p.Find(101)->LineCount, p.Find(11990)->LineCount);
  // Blank cells are compared per thousand of Total, because the stages differ in size.
  EXPECT_GT(p.Find(101)->Blank * 1000 / p.Find(101)->Total,
            p.Find(11991)->Blank * 1000 / p.Find(11991)->Total);
}
