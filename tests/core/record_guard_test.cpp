// The guards on the stored records: what the game cannot use is kept aside, never replaced;
// a check value beside each record detects damage; one size limit for reading and writing.
#include <sqlite3.h>

#include <functional>

#include "core/byte_codec.h"
#include "core/player_notices.h"
#include "core/record_store.h"
#include "core_fixture.h"

namespace {

class RecordGuardTest : public CoreTest {
 protected:
  // Runs SQL on the store file through a connection of its own, as another program would.
  void Sql(const std::string& sql) {
    ASSERT_TRUE(prefs().Save());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / zv::PreferenceStore::kFileName).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
  }

  Account& ProfileWithProgress() {
    Account& a = NewProfile();
    for (int s = 1; s <= 30; ++s) a.SetMapStarData({s, 3}, false);
    a.lastclearstage = 30;
    a.m_myjewel = 880;
    EXPECT_TRUE(SaveDataUtility::Save());
    return a;
  }

  // The kept copies of `key` holding exactly `bytes`.
  int CopiesHolding(const std::string& key, const std::vector<uint8_t>& bytes) {
    int copies = 0;
    for (const auto& kept : prefs().KeysWithPrefix(key + ".unreadable-")) {
      copies += prefs().GetBytes(kept) == bytes ? 1 : 0;
    }
    return copies;
  }
};

SaveData PaddedRecord(size_t total_bytes) {
  SaveData d;
  d.userid.assign(total_bytes - SaveDataUtility::Pack(SaveData()).size(), 'u');
  return d;
}

// Each fault, as found on the next start: the record is not loaded, stays where it was, is kept
// aside as it is stored and named to the app; the new profile saved after it leaves the copy.
TEST_F(RecordGuardTest, ARecordTheGameCannotUseIsKeptAsideNotReplaced) {
  auto sql = [this](const std::string& text) { return [this, text] { Sql(text); }; };
  struct Case {
    const char* name;
    std::function<void()> damage;  // done to the store after a save with progress
    const char* reason;
  } cases[] = {
      {"text type", sql("UPDATE prefs SET type = 4 WHERE key = 'SaveData'"), "type 4, not bytes"},
      {"integer type", sql("UPDATE prefs SET type = 1 WHERE key = 'SaveData'"),
       "type 1, not bytes"},
      {"unknown type", sql("UPDATE prefs SET type = 9 WHERE key = 'SaveData'"),
       "type 9, not bytes"},
      {"a flipped byte",
       [this] {
         auto bytes = *prefs().GetBytes("SaveData");
         bytes[9] ^= 0x10;  // in the star counter: still a record that reads whole
         prefs().SetBytes("SaveData", bytes);
         ASSERT_TRUE(prefs().Save());
       },
       "do not match their check value"},
      {"bytes of another record",
       sql("UPDATE prefs SET value = x'0001000000' WHERE key = 'SaveData'"),
       "do not match their check value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context_.reset();
    prefs_.reset();
    std::filesystem::remove_all(dir_);
    OpenStore();
    ProfileWithProgress();
    const std::vector<uint8_t> saved = *prefs().GetBytes("SaveData");
    c.damage();
    OpenStore();
    const auto stored = prefs().Inspect("SaveData");
    ASSERT_TRUE(stored);

    EXPECT_FALSE(SaveDataUtility::Load("SaveData"));
    ASSERT_EQ(prefs().kept_aside().size(), 1u);
    const zv::PreferenceStore::KeptEntry kept = prefs().kept_aside()[0];
    EXPECT_EQ(kept.key, "SaveData");
    EXPECT_NE(kept.reason.find(c.reason), std::string::npos) << kept.reason;
    EXPECT_TRUE(prefs().SameEntry(kept.copy_key, "SaveData"));
    EXPECT_EQ(prefs().Inspect(kept.copy_key)->type, stored->type);
    EXPECT_NE(Logged().find("kept under"), std::string::npos);
    EXPECT_TRUE(context_->notices().WasPosted(notice_keys::kRecordKeptAside));

    NewProfile();
    ASSERT_TRUE(SaveDataUtility::Save());
    ASSERT_TRUE(prefs().Inspect(kept.copy_key));
    if (stored->type != static_cast<int>(zv::PrefType::Bytes)) {
      // The progress is in the copy: made bytes again, it loads.
      Sql("UPDATE prefs SET type = 5 WHERE key = '" + kept.copy_key + "'");
      OpenStore();
      EXPECT_EQ(prefs().GetBytes(kept.copy_key), saved);
    }
  }
}

TEST_F(RecordGuardTest, TheUnfinishedStageIsGuardedTheSameWay) {
  Save_Stage stage;
  stage.stagenum = 41;
  stage.objectlist.resize(3);
  ASSERT_TRUE(SaveDataUtility::Save_Stage(prefs(), "SaveData_Stage", &stage));
  ASSERT_TRUE(SaveDataUtility::Load_Stage("SaveData_Stage"));
  Sql("UPDATE prefs SET type = 4 WHERE key = 'SaveData_Stage'");
  OpenStore();
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));
  ASSERT_EQ(prefs().kept_aside().size(), 1u);
  EXPECT_EQ(prefs().kept_aside()[0].key, "SaveData_Stage");

  // Bytes that do not read whole are kept too (they were only logged before).
  OpenStore();
  const auto whole = SaveDataUtility::PackStage(stage);
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 50);
  prefs().Delete("SaveData_Stage.check");
  prefs().SetBytes("SaveData_Stage", cut);
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));
  EXPECT_EQ(CopiesHolding("SaveData_Stage", cut), 1);
}

// The check value goes with the record in the same commit, and changes with every record.
TEST_F(RecordGuardTest, EverySaveCommitsTheRecordAndItsCheckValueTogether) {
  Account& a = ProfileWithProgress();
  const uint64_t commits = prefs().commit_count();
  a.m_myjewel = 881;
  ASSERT_TRUE(SaveDataUtility::Save());
  EXPECT_EQ(prefs().commit_count(), commits + 1);
  const auto bytes = *prefs().GetBytes("SaveData");
  EXPECT_EQ(prefs().GetString("SaveData.check"), record_store::CheckValue(bytes));
  EXPECT_EQ(bytes.size(), SaveDataUtility::Pack(SaveDataUtility::Snapshot(a)).size());

  SaveDataUtility::Save_Stage_Clean();
  EXPECT_EQ(prefs().GetString("SaveData_Stage.check"),
            record_store::CheckValue(std::vector<uint8_t>{0}));
  EXPECT_NE(record_store::CheckValue(std::vector<uint8_t>{0}),
            record_store::CheckValue(std::vector<uint8_t>{1}));
}

// A check value of a form a later version may write does not cost the player the record.
TEST_F(RecordGuardTest, ACheckValueOfAnUnknownFormIsNotHeldAgainstTheRecord) {
  ProfileWithProgress();
  prefs().SetString("SaveData.check", "sha512:0011");
  ASSERT_TRUE(prefs().Save());
  auto loaded = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->level, 30);
  EXPECT_TRUE(prefs().kept_aside().empty());
}

// What the writer accepts is what the reader accepts: a record one byte longer is refused on
// read as well, instead of being loaded and then never saved again.
TEST_F(RecordGuardTest, OneSizeLimitForWritingAndReading) {
  const size_t limit = SaveDataUtility::kMaxSaveDataBytes;
  const SaveData big = PaddedRecord(limit);
  ASSERT_TRUE(SaveDataUtility::Save(prefs(), "SaveData", &big));
  EXPECT_EQ(prefs().GetBytes("SaveData")->size(), limit);
  ASSERT_TRUE(SaveDataUtility::Load("SaveData"));

  EXPECT_THROW(SaveDataUtility::Pack(PaddedRecord(limit + 1)), RecordError);
  const auto packed = SaveDataUtility::Pack(big);
  std::vector<uint8_t> bytes = packed;
  // The same record with a userid one byte longer, stored with its check value.
  const size_t userid_at = 316;
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(userid_at + 4), 'u');
  const uint32_t length = static_cast<uint32_t>(big.userid.size() + 1);
  for (int i = 0; i < 4; ++i) bytes[userid_at + i] = static_cast<uint8_t>(length >> (8 * i));
  ASSERT_TRUE(SaveDataUtility::Read(bytes).ok);
  ASSERT_TRUE(record_store::Write(prefs(), "SaveData", bytes));
  EXPECT_FALSE(SaveDataUtility::Load("SaveData"));
  ASSERT_EQ(prefs().kept_aside().size(), 1u);
  EXPECT_NE(prefs().kept_aside()[0].reason.find("more than the 500000"), std::string::npos);

  // The unfinished stage: 20,000 bytes at most either way.
  std::vector<uint8_t> stage = SaveDataUtility::PackStage(Save_Stage());
  stage.resize(SaveDataUtility::kMaxStageBytes + 1);
  ASSERT_TRUE(record_store::Write(prefs(), "SaveData_Stage", stage));
  EXPECT_FALSE(SaveDataUtility::Load_Stage("SaveData_Stage"));
  EXPECT_EQ(prefs().kept_aside().size(), 2u);
}

// A store written before check values existed: every record loads as it was, and the first save
// adds the check value.
TEST_F(RecordGuardTest, AStoreFromBeforeCheckValuesLoadsUnchanged) {
  context_.reset();
  prefs_.reset();
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  const auto fixture = std::filesystem::path(ZV_SOURCE_DIR) /
                       "tests/core/fixtures/stores/before_check_values" /
                       zv::PreferenceStore::kFileName;
  std::filesystem::copy_file(fixture, dir_ / zv::PreferenceStore::kFileName);
  OpenStore();
  ASSERT_FALSE(prefs().Inspect("SaveData.check"));
  const auto before = *prefs().GetBytes("SaveData");

  auto loaded = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(loaded);
  Account account;
  SaveDataUtility::ApplyLoaded(*loaded, account, Now());
  EXPECT_EQ(account.lastclearstage, 40);
  EXPECT_EQ(account.mapstars->size(), 40u);
  EXPECT_EQ(account.m_myjewel, 2500);
  EXPECT_EQ(account.RankingNickname, "별빛");
  EXPECT_EQ(account.m_userid, "cs-77");
  EXPECT_EQ(account.purchasingList, (std::vector<int>{1, 11}));
  EXPECT_EQ(account.m_use_millile, 12);
  auto stage = SaveDataUtility::Load_Stage("SaveData_Stage");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->stagenum, 41);
  EXPECT_EQ(stage->objectlist.size(), 3u);
  EXPECT_EQ(prefs().GetString("Language"), "Korean");
  EXPECT_TRUE(prefs().kept_aside().empty());
  EXPECT_TRUE(prefs().moved_aside().empty());
  EXPECT_FALSE(context_->notices().WasPosted(notice_keys::kRecordKeptAside));

  // Saved again, the bytes are the same and gain their check value.
  ASSERT_TRUE(SaveDataUtility::Save(account, prefs()));
  EXPECT_EQ(*prefs().GetBytes("SaveData"), before);
  EXPECT_EQ(prefs().GetString("SaveData.check"), record_store::CheckValue(before));
  OpenStore();
  EXPECT_TRUE(SaveDataUtility::Load("SaveData"));
}

}  // namespace
