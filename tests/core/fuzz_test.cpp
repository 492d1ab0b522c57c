// Thousands of random and mutated inputs for every reader of stored or shipped bytes: none may
// crash, read out of bounds or overflow (run under ASan/UBSan), and applying whatever reads
// whole must work too.
#include <random>

#include "core/byte_codec.h"
#include "core/db_mgr.h"
#include "core/dummy_player_table.h"
#include "core/global_variables.h"
#include "core/string_table.h"
#include "core_fixture.h"
#include "tests/fuzz/mutator.h"

namespace {

class FuzzTest : public CoreTest {};

// Fills the optional list, multi-byte text and both date forms, so mutations reach reading code
// that a default record would leave idle.
SaveData RichRecord() {
  SaveData d;
  d.mapstars = {{{1, 3}, {2, 2}, {3, 1}}};
  d.purchasingList = {1, 2, 3};
  d.userid = "플레이어";
  d.lastlanguage = "AR";
  d.noti_1_time = "2024-05-07 10:00:00";
  d.RankingNicknameTime = "638500000000000000";
  d.Achievement_StageClear_Index = 88;
  d.Achievement_StageClear_Success = d.Achievement_StageClear_Reward = true;
  return d;
}

TEST_F(FuzzTest, BinaryPlayerRecords) {
  Mutator m(1);
  const std::vector<std::vector<uint8_t>> seeds = {SaveDataUtility::Pack(SaveData()),
                                                   SaveDataUtility::Pack(RichRecord())};
  int whole = 0;
  for (int i = 0; i < 6000; ++i) {
    // Alternates between the default record and the rich one.
    const auto bytes = m.Mutate(seeds[i % 2]);
    auto read = SaveDataUtility::Read(bytes);
    // A refusal is a proper outcome for damaged bytes; only records that read whole go on.
    if (!read.ok) continue;
    ++whole;
    Account account;
    SaveDataUtility::ApplyLoaded(read.data, account, DateTime::Now());
    // Whatever was applied must pack into a record that reads again. ApplyLoaded therefore may not
    // leave the account in a state its own format refuses.
    auto again = SaveDataUtility::Read(SaveDataUtility::Pack(SaveDataUtility::Snapshot(account)));
    ASSERT_TRUE(again.ok) << again.error;
  }
  // Guards against an empty test: if nearly every mutation were refused, the apply step above
  // would hardly run.
  EXPECT_GT(whole, 100);
  // Through the store as well: failures keep their bytes, nothing is applied.
  for (int i = 0; i < 300; ++i) {
    prefs().SetBytes("SaveData", m.Mutate(seeds[1]));
    prefs().Save();
    SaveDataUtility::Load("SaveData");
  }
}

TEST_F(FuzzTest, UnfinishedStageRecords) {
  Mutator m(2);
  Save_Stage stage;
  // Five equal objects give the list part of the format some bytes to damage.
  stage.objectlist.resize(5, Save_Stage_Object{1, 2, 0.5f, 0.5f, 7, 0, 0, true, false});
  const std::vector<std::vector<uint8_t>> seeds = {SaveDataUtility::PackStage(Save_Stage()),
                                                   SaveDataUtility::PackStage(stage)};
  for (int i = 0; i < 6000; ++i) {
    auto read = SaveDataUtility::ReadStage(m.Mutate(seeds[i % 2]));
    if (read) {
      // A damaged count must not produce a huge list.
      ASSERT_LE(read->objectlist.size(), 10000u);
    }
  }
}

TEST_F(FuzzTest, CloudTexts) {
  Mutator m(3);
  Account& source = NewProfile();
  source.SetMapStarData({4, 2}, false);
  source.purchasingList = {7};
  const std::string seed = SaveDataUtility::BuildCloud(source, nullptr).ToJson();
  // Shared by all rounds, so attendance state left by one record meets the next, while the target
  // account is new each time.
  GlobalVariables* globals = GlobalVariables::Instance();
  int parsed = 0;
  for (int i = 0; i < 3000; ++i) {
    // Every tenth round uses the text unchanged, which makes 300 certain parses out of 3000. The
    // final check asks for more than 300, so at least one mutated text must parse too.
    const std::string text = i % 10 == 0 ? seed : m.Mutate(seed);
    auto cloud = SaveData_Cloud::FromJson(text);
    if (!cloud) continue;
    ++parsed;
    Account target;
    SaveDataUtility::ApplyCloud(*cloud, target, globals, DateTime::Now(), 3);
  }
  EXPECT_GT(parsed, 300);
}

TEST_F(FuzzTest, BinaryTablesAndTheAchievementTable) {
  Mutator m(4);
  ByteWriter strings(SIZE_MAX);
  // The record count comes first, then for each record its id and 14 texts.
  strings.Int(2);
  for (int id : {1, 2}) {
    strings.Int(id);
    // Lengths run from 70 to 83 for id 1 and from 140 to 153 for id 2, so texts on both sides of
    // 128 bytes are covered.
    for (int i = 0; i < 14; ++i)
      strings.ShortText(std::string(static_cast<size_t>(id * 70 + i), 's'));
  }
  ByteWriter players(SIZE_MAX);
  players.Int(2);
  for (int id : {1, 2}) {
    players.Int(id);
    players.ShortText("name");
    players.Int(100);
  }
  // Includes a quoted index, a comma inside quotes and a last row with a cell missing, so the
  // mutations start from the harder paths.
  const std::string csv =
      "Index,RewardCarat,Type,Count\n1,20,StageClear,10\n\"2\",30,\"Stage,Clear\",20\n3,40,"
      "UseItem\n";
  for (int i = 0; i < 3000; ++i) {
    // New tables in each round, so a failing input does not depend on what earlier rounds loaded.
    StringTable st;
    st.LoadBytes(m.Mutate(strings.bytes()), "String");
    DummyPlayerTable dp;
    dp.LoadBytes(m.Mutate(players.bytes()), "DummyPlayer");
    DBMgr db;
    db.Initialize();
    db.ReadAchievementText(m.Mutate(csv));
  }
}

TEST_F(FuzzTest, DatesAndCipherText) {
  Mutator m(5);
  // Relies on the key set by SetUp; without a usable key there would be no text to dereference.
  const std::string cipher =
      *Cryptography::EncryptAES256("Index,RewardCarat,Type,Count\n1,2,UseItem,3\n");
  // Results are ignored on purpose: a value and a refusal are both fine here.
  for (int i = 0; i < 4000; ++i) {
    DateTime::ParseDateText(m.Mutate(std::string("2024-05-07 오후 3:04:05")));
    DateTime::ParseDateText(m.Mutate(std::string("12/31/9999 11:59:59 PM")));
    // The last valid tick, so changing a digit can push it over the upper end.
    DateTime::ParseTickText(m.Mutate(std::string("3155378975999999999")));
    Cryptography::DecryptAES256(m.Mutate(cipher));
  }
}

}  // namespace
