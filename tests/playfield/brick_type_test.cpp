/*
 * Checks the plain rules behind map data, with no engine or board: reading brick kinds, grouping
 * them, building cell records, placing cells and naming map files. Bad input is reported in
 * different ways. ParseBrickType and the map name functions return an empty optional, while the
 * record constructors throw BrickTypeParseError.
 */
#include <gtest/gtest.h>

#include "playfield/stage/board_geometry.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/item_type.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/state_in.h"
#include "playfield/stage/state_in_map.h"

// Names must match in case, while numbers may carry spaces around them or a plus sign. Trailing
// characters, a lone sign and a value too large for 32 bits are refused.
TEST(BrickTypeTest, ParsesNamesAndNumbers) {
  struct Case {
    const char* text;
    std::optional<BrickType> expected;
  };
  const Case cases[] = {
      {"1", BrickType::Normal},
      {"Normal", BrickType::Normal},
      {"NMTriangle_LT_ND", BrickType::NMTriangle_LT_ND},
      {"101", BrickType::ItemPlus1},
      {"Spread", BrickType::Spread},
      {" 5 ", BrickType::Triangle_RT},
      {"+7", BrickType::VerticalBomb},
      {"77", static_cast<BrickType>(77)},  // a number that names no member still parses
      {"normal", std::nullopt},
      {"5x", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseBrickType(c.text), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(BrickTypeName(BrickType::TurnChange_NM_Close), "TurnChange_NM_Close");
  // Parsing 77 works but naming it gives an empty string, so a parsed kind is not proof of a known
  // member.
  EXPECT_EQ(BrickTypeName(static_cast<BrickType>(77)), "");
}

// Running from 0 to 110 also covers the numbers between the groups, so 26 to 100 must be refused
// as map cells. Of the turn-change kinds, 21 and 23 are locked while 10 and 22 are not.
TEST(BrickTypeTest, KindGroups) {
  for (int v = 0; v <= 110; ++v) {
    const auto t = static_cast<BrickType>(v);
    EXPECT_EQ(IsLockedKind(t), (v >= 11 && v <= 21) || v == 23) << v;
    EXPECT_EQ(IsNoDamageLockedKind(t), v >= 16 && v <= 20) << v;
    EXPECT_EQ(IsTurnChangeKind(t), v == 10 || v == 21 || v == 22 || v == 23) << v;
    EXPECT_EQ(IsMapCellKind(t), v <= 25 || (v >= 101 && v <= 105)) << v;
  }
  EXPECT_EQ(ItemTypeFromMapCode(BrickType::ItemPlus1), ItemType::Ball);
  EXPECT_EQ(ItemTypeFromMapCode(BrickType::Spread), ItemType::Spread);
  EXPECT_EQ(ItemTypeFromMapCode(BrickType::HoriVerticalDamage), ItemType::HoriVerticalDamage);
  // A kind that is no item maps to None instead of failing.
  EXPECT_EQ(ItemTypeFromMapCode(BrickType::Normal), ItemType::None);
}

// A name and its number must build the same record. The shorter form leaves the line at 0 and the
// colour clear, while the snapshot form carries both.
TEST(StateInTest, ConstructorForms) {
  const StateIn empty;
  EXPECT_EQ(empty.bricktype, BrickType::None);
  EXPECT_EQ(empty.multi_x, 1);
  EXPECT_EQ(empty.multi_y, 1);
  EXPECT_EQ(empty.before_color, (zv::Color{0, 0, 0, 0}));

  const StateIn by_name("Normal", 5, 3.0f, 2.0f, false, 1, false, 2.0f, nullptr, nullptr, 1, 1);
  const StateIn by_number("1", 5, 3.0f, 2.0f, false, 1, false, 2.0f, nullptr, nullptr, 1, 1);
  EXPECT_EQ(by_name.bricktype, by_number.bricktype);
  EXPECT_EQ(by_name.brickpos, (zv::Vec2{3.0f, 2.0f}));
  EXPECT_EQ(by_name.currentline, 0);
  EXPECT_EQ(by_name.before_color, (zv::Color{0, 0, 0, 0}));

  const zv::Color red{1, 0, 0, 1};
  const StateIn snapshot("2", 9, 1.0f, 4.0f, int16_t{5}, true, 3, true, red, 0.5f, nullptr, nullptr,
                         1, 1);
  EXPECT_EQ(snapshot.currentline, 5);
  EXPECT_EQ(snapshot.before_color, red);
  EXPECT_TRUE(snapshot.reverse_onoff);

  EXPECT_THROW(StateIn("Brick", 1, 0, 0, false, 1, false, 0, nullptr, nullptr, 1, 1),
               BrickTypeParseError);
  EXPECT_THROW(StateIn_Map("x1", 1, 0, 0, 0, 1, 1), BrickTypeParseError);
  EXPECT_EQ(StateIn_Map("Normal", 3, 1, 2, 2, 1, 1).brickpos_y, 2.0f);
}

// Row 6 lies at 64·6 − 470 = −86 and is the last row shown at the start; row 7, at −22, is already
// hidden.
TEST(BoardGeometryTest, StartVisibility) {
  EXPECT_EQ(CellLocalPosition(0, 0), (zv::Vec2{14.0f, -470.0f}));
  EXPECT_EQ(CellLocalPosition(0, 6).y, -86.0f);
  EXPECT_TRUE(IsRowVisibleAtStart(6));
  EXPECT_FALSE(IsRowVisibleAtStart(7));
}

// Stage numbers end at 12000 and hundred-ball numbers at 10; the next value up is refused in each
// case.
TEST(MapIdTest, OnlyRangeCheckedStagesAndHundredBallNames) {
  EXPECT_EQ(StageMapId(37), "37");
  EXPECT_EQ(StageMapId(0), std::nullopt);
  EXPECT_EQ(StageMapId(12001), std::nullopt);
  EXPECT_EQ(HundredBallMapId(10), "ball100_10");
  EXPECT_EQ(HundredBallMapId(11), std::nullopt);
  EXPECT_EQ(MapResourceName("12000"), "map/12000");
  EXPECT_EQ(MapResourceFile("ball100_3"), "map/ball100_3.txt");
  // Resource names accept only the exact spelling of a valid id, so a leading zero, a sign or a
  // path separator is refused.
  for (const char* bad : {"../maps", "037", "12001", "-1", "ball100_11", "", "1/2", "maps"}) {
    EXPECT_EQ(MapResourceName(bad), std::nullopt) << bad;
  }
}
