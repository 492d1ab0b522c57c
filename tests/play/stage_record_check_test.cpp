// The unfinished-stage record as outside input: what a stored record must hold to be resumed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/save_data_utility.h"
#include "play/stage_record_check.h"

namespace {

// A record whose fields agree with each other and with Limits(): stage 12, and 165 cells created
// out of 220. The refusal cases each start from a new copy, so a field that breaks a rule here
// would hide what they test.
Save_Stage GoodRecord() {
  Save_Stage r;
  r.stagenum = 12;
  r.stage_score = 3400;
  r.fireballcount = 14;
  r.stage_lastcreateblockcount = 165;
  r.stage_maxcreateblockcount = 220;
  r.stage_nextcreateline = 1;
  r.BirckBoard_Y = -128.0f;
  r.objectlist = {{1, 1, 78.0f, -470.0f, 9, 0, 0, false, false},
                  {2, 1, 142.0f, -406.0f, 0, 0, 0, false, false},
                  {3, 0, 0.0f, 0.0f, 0, 0, 0, false, false},
                  {1, 22, 206.0f, -342.0f, 4, 0, 0, true, true}};
  r.Dummy_X = 40.0f;
  r.remainblockcount = 30;
  r.start_plusballcount = 2;
  r.before_ballcount = 14;
  r.m_passballcount = 14.0f;
  r.before_blockcount = 31;
  r.continue_count = 1;
  return r;
}

// What the record is compared with: the stage being started, the cell count of its map and whether
// a score record exists. The stage and cell count must match GoodRecord().
StageRecordLimits Limits() {
  StageRecordLimits l;
  l.select_stagenum = 12;
  l.map_cells = 220;
  l.has_score = true;
  return l;
}

}  // namespace

// The baseline for the refusals below: they mean something only while the unspoiled record is
// accepted.
TEST(StageRecordCheck, AWrittenRecordPasses) {
  EXPECT_EQ(CheckStageRecord(GoodRecord(), Limits()), "");
}

// Each case spoils one property of a good record or its limits, so a refusal can be traced to that
// property.
TEST(StageRecordCheck, HostileFieldsAreRefused) {
  // NaN compares false with every bound, so a check that only asks whether a value is below the
  // minimum or above the maximum would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(Save_Stage&, StageRecordLimits&)> spoil;
  };
  // The cases for stage 0 and 12001 change the selected stage too; otherwise the mismatch between
  // the two numbers would be enough for a refusal and the range would go untested.
  const Case cases[] = {
      {"stage 0", [](Save_Stage& r, StageRecordLimits& l) { r.stagenum = l.select_stagenum = 0; }},
      {"stage 12001",
       [](Save_Stage& r, StageRecordLimits& l) { r.stagenum = l.select_stagenum = 12001; }},
      {"another stage than the one started", [](Save_Stage& r, auto&) { r.stagenum = 13; }},
      {"no map", [](auto&, StageRecordLimits& l) { l.map_cells = 0; }},
      {"no score record", [](auto&, StageRecordLimits& l) { l.has_score = false; }},
      {"unknown brick type", [](Save_Stage& r, auto&) { r.objectlist[0].BrickOrItemType = 30; }},
      {"brick type 0", [](Save_Stage& r, auto&) { r.objectlist[0].BrickOrItemType = 0; }},
      {"unknown item type", [](Save_Stage& r, auto&) { r.objectlist[1].BrickOrItemType = 6; }},
      {"unknown object kind", [](Save_Stage& r, auto&) { r.objectlist[2].IsBlockOrItem = 7; }},
      {"NaN position", [nan](Save_Stage& r, auto&) { r.objectlist[0].X = nan; }},
      {"infinite position", [inf](Save_Stage& r, auto&) { r.objectlist[1].Y = inf; }},
      {"negative hit points", [](Save_Stage& r, auto&) { r.objectlist[0].BlockHP = -5; }},
      {"no balls", [](Save_Stage& r, auto&) { r.before_ballcount = 0; }},
      {"absurd ball count", [](Save_Stage& r, auto&) { r.before_ballcount = 2'000'000'000; }},
      {"negative bought balls", [](Save_Stage& r, auto&) { r.m_buyball_count = -1; }},
      {"NaN pass count", [nan](Save_Stage& r, auto&) { r.m_passballcount = nan; }},
      {"NaN board", [nan](Save_Stage& r, auto&) { r.BirckBoard_Y = nan; }},
      {"launcher off the board", [](Save_Stage& r, auto&) { r.Dummy_X = 5000.0f; }},
      {"board far below the stage", [](Save_Stage& r, auto&) { r.BirckBoard_Y = -1.0e9f; }},
      {"board far above its start", [](Save_Stage& r, auto&) { r.BirckBoard_Y = 5000.0f; }},
      {"brick pass of 9 rows", [](Save_Stage& r, auto&) { r.ispassball = 9; }},
      {"more cells created than the map has",
       [](Save_Stage& r, auto&) { r.stage_lastcreateblockcount = 221; }},
      {"negative score", [](Save_Stage& r, auto&) { r.stage_score = -1; }},
      {"more bricks than cells", [](Save_Stage& r, auto&) { r.remainblockcount = 500; }},
      {"a tall stack in one place",
       [](Save_Stage& r, auto&) {
         // The copies come on top of the original, so the place holds one object more than
         // kMaxStackedObjects.
         for (int i = 0; i < kMaxStackedObjects; ++i) r.objectlist.push_back(r.objectlist[0]);
       }},
  };
  for (const Case& c : cases) {
    Save_Stage r = GoodRecord();
    StageRecordLimits l = Limits();
    c.spoil(r, l);
    EXPECT_NE(CheckStageRecord(r, l), "") << c.what;
  }
}

TEST(StageRecordCheck, ObjectCountBeyondTheBytesIsUnreadable) {
  // A count that claims more objects than the record holds, also near the 32-bit limit, where
  // a 32-bit product of count and object size would wrap.
  auto bytes = SaveDataUtility::PackStage(GoodRecord());
  // The record holds 4 objects, so 5 is one too many. At 30 bytes an object, 143165577 of them
  // make 4294967310 bytes, which wraps to 14 in 32 bits and would seem to fit.
  for (int32_t n : {5, 143165577, 0x7fffffff}) {
    // The object count lies 28 bytes into the packed record; if the fields before it change, this
    // offset must change too.
    std::memcpy(bytes.data() + 28, &n, 4);
    std::string error;
    EXPECT_FALSE(SaveDataUtility::ReadStage(bytes, &error).has_value()) << n;
    EXPECT_NE(error, "") << n;
  }
}
