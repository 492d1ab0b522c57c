/*
 * Tests the saved state of a stage in progress: its byte layout, its size limit, which short or
 * damaged records are refused, and how a record is built from a live board. Most tests pack a
 * sample record, then cut or patch its bytes before reading it back. The bytes are a head that
 * ends with the object count at 28, objects of 30 bytes each from 32 on, and a tail of 43 bytes
 * that ends with continue_count.
 */
#include "core_fixture.h"

namespace {

class SaveStageTest : public CoreTest {
 protected:
  std::vector<uint8_t> Stored() {
    return prefs().GetBytes("SaveData_Stage").value_or(std::vector<uint8_t>{});
  }
};

// Gives the named fields values other than zero, so a field lost on the way shows in a comparison.
// The floats are multiples of 0.25 and survive storage exactly.
Save_Stage Record(size_t objects) {
  Save_Stage s;
  s.stagenum = 120;
  s.stage_score = 4500;
  s.fireballcount = 37;
  s.stage_lastcreateblockcount = 3;
  s.stage_maxcreateblockcount = 90;
  s.stage_nextcreateline = 14;
  s.BirckBoard_Y = -1.25f;
  // The kind cycles through 1 to 3 and the flags follow different periods, so neighbouring objects
  // differ and a shifted read is noticed.
  for (size_t i = 0; i < objects; ++i) {
    s.objectlist.push_back({1 + static_cast<int>(i % 3), static_cast<int>(i % 25),
                            0.5f * static_cast<float>(i), -0.25f * static_cast<float>(i),
                            static_cast<int>(i), 0, 0, i % 2 == 0, i % 5 == 0});
  }
  s.Dummy_X = 0.75f;
  s.remainblockcount = 12;
  s.start_plusballcount = 2;
  s.isballplus = true;
  s.ispassball = 3;
  s.before_ballcount = 37;
  s.m_buyball_count = 5;
  s.m_beforepassballcount = 4;
  s.m_passballison = true;
  s.m_passballcount = 2.5f;
  s.before_blockcount = 14;
  s.continue_count = 2;
  return s;
}

TEST_F(SaveStageTest, LayoutSizesAndOffsets) {
  // With no objects only head and tail remain: 32 + 43 = 75. Two objects add 60, which gives 135.
  EXPECT_EQ(SaveDataUtility::PackStage(Record(0)).size(), 75u);
  const auto two = SaveDataUtility::PackStage(Record(2));
  ASSERT_EQ(two.size(), 135u);
  EXPECT_EQ(two[28], 2);       // object count
  EXPECT_EQ(two[131], 2);      // continue_count, at an odd offset
  EXPECT_EQ(two[32 + 30], 2);  // second object's kind
  // Seven four-byte values come before the two flags, so the first flag is at 28 within its
  // object.
  EXPECT_EQ(two[32 + 28], 1);  // first object's IsWall
}

TEST_F(SaveStageTest, RecordsRoundTripThroughTheStore) {
  for (size_t n : {0u, 2u, 664u}) {
    SCOPED_TRACE(n);
    const Save_Stage record = Record(n);
    ASSERT_TRUE(SaveDataUtility::Save_Stage("SaveData_Stage", &record));
    auto back = SaveDataUtility::Load_Stage("SaveData_Stage");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
  }
  // What remains is the last record of the loop: 664 * 30 + 75 = 19995 bytes.
  EXPECT_EQ(Stored().size(), 19995u);
}

TEST_F(SaveStageTest, TooManyObjectsKeepTheEarlierRecord) {
  const Save_Stage small = Record(2);
  ASSERT_TRUE(SaveDataUtility::Save_Stage("SaveData_Stage", &small));
  // One object more than the largest accepted record; it would need 20025 bytes.
  const Save_Stage big = Record(665);
  EXPECT_FALSE(SaveDataUtility::Save_Stage("SaveData_Stage", &big));
  EXPECT_EQ(*SaveDataUtility::Load_Stage("SaveData_Stage"), small);
  EXPECT_NE(Logged().find("SaveDataManager.Save_Stage Exception"), std::string::npos);
}

TEST_F(SaveStageTest, ShortAndBlankRecords) {
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));  // never written
  // Leaves a single zero byte in place of a record, which loads as nothing to resume.
  SaveDataUtility::Save_Stage_Clean();
  EXPECT_EQ(Stored(), std::vector<uint8_t>{0});
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));
  // The bytes below are stored as a version without check values stored them.
  prefs().Delete("SaveData_Stage.check");
  prefs().SetBytes("SaveData_Stage", std::vector<uint8_t>{0x7f});
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));

  const auto whole = SaveDataUtility::PackStage(Record(2));
  // Without continue_count (e + 39 bytes) the record is accepted with 0.
  auto older = SaveDataUtility::ReadStage(std::span(whole).first(whole.size() - 4));
  ASSERT_TRUE(older);
  // The shortened record is 131 bytes, the only length below the full 135 that is accepted for two
  // objects.
  EXPECT_EQ(older->continue_count, 0);
  EXPECT_EQ(older->before_blockcount, 14);
  // Cut in the head, in an object, in the tail, or inside continue_count: nothing to resume.
  for (size_t cut : {10u, 28u, 47u, 91u, 100u, 130u, 133u}) {
    // In the 135 bytes the count is at 28, the objects run from 32 to 91, the rest of the tail
    // from 92 to 130 and continue_count from 131. So 28 stops just before the count, 91 and 130
    // are each one byte short of a complete part, and 133 leaves half of continue_count.
    prefs().SetBytes("SaveData_Stage", std::span(whole).first(cut));
    EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage")) << cut;
  }
  EXPECT_NE(Logged().find("SaveDataManager.Load_Stage Exception"), std::string::npos);
}

TEST_F(SaveStageTest, StoredObjectCountsAreBoundedByTheBytes) {
  auto bytes = SaveDataUtility::PackStage(Record(2));
  auto set_count = [&](int32_t n) {
    for (int i = 0; i < 4; ++i)
      bytes[28 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
  };
  // Multiplied by 30 this count overflows 32 bits, so it must be refused without relying on that
  // product.
  set_count(INT32_MAX);
  EXPECT_FALSE(SaveDataUtility::ReadStage(bytes));
  // Three objects do fit, ending at 32 + 90 = 122, but the 13 bytes left cannot hold the tail.
  set_count(3);
  EXPECT_FALSE(SaveDataUtility::ReadStage(bytes));
  // A negative count reads no objects; the tail is then read from offset 32.
  auto none = SaveDataUtility::PackStage(Record(0));
  // Four 0xff bytes are -1. The record has no objects, so its tail really does begin at 32.
  for (int i = 0; i < 4; ++i) none[28 + i] = 0xff;
  auto read = SaveDataUtility::ReadStage(none);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->objectlist.empty());
  EXPECT_EQ(read->continue_count, 2);
}

// Stands in for the live board with one object and a count of 3, so both contributions can be
// recognised in the saved record.
class FakeBoard : public StageBoardSource {
 public:
  std::vector<Save_Stage_Object> Set_SaveStage() override {
    return {{2, 1, 1.0f, 2.0f, 0, 0, 0, false, false}};
  }
  int Set_SaveStage_GetAniItemCount() override { return 3; }
};

TEST_F(SaveStageTest, BuilderTakesTheBoardAndCountsFlyingBalls) {
  FakeBoard board;
  // The builder reads the board through this shared pointer, so it has to be set before Save_Stage
  // is called.
  SaveDataUtility::SetStageBoardSource(&board);
  SaveDataUtility::Save_Stage(7, 100, 20, 1, 2, 3, -0.5f, 0.25f, 9, 1, true, false, 2, 20, 4, 5,
                              true, 1.5f, 99.0f, 8, 1);
  auto record = SaveDataUtility::Load_Stage("SaveData_Stage");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->stagenum, 7);
  EXPECT_EQ(record->remainblockcount, 9);
  EXPECT_EQ(record->Dummy_X, 0.25f);
  EXPECT_EQ(record->m_buyball_count, 4);
  // The 20 balls passed in plus the 3 reported by the board.
  EXPECT_EQ(record->before_ballcount, 23);
  EXPECT_EQ(record->objectlist.size(), 1u);
  EXPECT_EQ(record->continue_count, 1);
  // During a line removal the ball count is taken as given.
  SaveDataUtility::Save_Stage(7, 100, 20, 1, 2, 3, -0.5f, 0.25f, 9, 1, true, true, 2, 20, 4, 5,
                              true, 1.5f, 99.0f, 8, 1);
  EXPECT_EQ(SaveDataUtility::Load_Stage("SaveData_Stage")->before_ballcount, 20);
  // The board is a local of this test, so the shared pointer must not outlive it.
  SaveDataUtility::SetStageBoardSource(nullptr);
}

}  // namespace
