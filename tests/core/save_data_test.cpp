/*
 * Checks the byte layout of the player record and the rules for packing, reading, loading and
 * saving it. One field visitor fills a record with test values and another reads bytes back to
 * find where each part ends, so tests can cut or patch a record at exact places. Records travel
 * through Pack and the preference store, back through Load, and into an Account by ApplyLoaded.
 * Save without arguments works on the shared Account and refuses until a record was applied or a
 * new profile made, so tests that call it do one of these first.
 */
#include <climits>

#include "core/byte_codec.h"
#include "core/save_data_layout.h"
#include "core_fixture.h"

namespace {

// Gives every field of a record a distinct value, texts in several scripts.
struct Filler {
  // Shared by the number, bool and text fields, so a field's value depends on its place in the
  // visit: an int visited first gets 7919 - 500000 = -492081.
  int n = 1;
  void Bool(bool& v) { v = (n++ % 3) != 0; }
  // No int comes out as 0, because 500000 is not a multiple of 7919. Tests can therefore tell a
  // filled field from a defaulted one by comparing with 0.
  void Int(int& v) { v = n++ * 7919 - 500000; }
  // Multiples of 0.25 are exact in binary, so a round trip can be compared without a tolerance.
  void Float(float& v) { v = static_cast<float>(n++) * 0.25f; }
  void Text(std::string& v) {
    // The texts repeat in a cycle of five. The empty one covers a text that is only its length,
    // and the others cover multi-byte UTF-8.
    static const char* kTexts[] = {"KR", "안녕하세요 플레이어", "مرحبا باللاعب", "", "ザ・テスト"};
    v = kTexts[n++ % 5];
  }
  void Stars(std::optional<std::vector<StageStar>>& v) { v = {{1, 3}, {2, 2}, {7, 1}, {12000, 3}}; }
  void Ints(std::vector<int>& v) { v = {1, 7, 11}; }
};

// Has the same five methods as Filler, so the same visit functions drive it. The field order then
// comes from the layout alone and cannot drift from what Pack writes.
struct ReaderIO {
  ByteReader& r;
  void Bool(bool& v) { v = r.Bool(); }
  void Int(int& v) { v = r.Int(); }
  void Float(float& v) { v = r.Float(); }
  void Text(std::string& v) { v = r.Text(); }
  void Stars(std::optional<std::vector<StageStar>>& v) {
    // Each stage takes two ints, so the count is checked against 8 bytes an item before the list
    // is sized. The optional ends up holding a list even when the count is zero.
    v.emplace(r.Count(8, "stages"));
    // Braces evaluate their items from left to right, which keeps the two reads in stored order. A
    // call with the reads as arguments would not promise that.
    for (auto& s : *v) s = {r.Int(), r.Int()};
  }
  void Ints(std::vector<int>& v) {
    v.resize(r.Count(4, "products"));
    for (int& i : v) i = r.Int();
  }
};

SaveData FullRecord() {
  SaveData d;
  Filler fill;
  VisitSaveDataMandatory(d, fill);
  for (int g = 0; g < kSaveDataGroupCount; ++g) VisitSaveDataGroup(g, d, fill);
  return d;
}

// End of the mandatory part, then the end of each group A to K.
std::vector<size_t> Boundaries(const std::vector<uint8_t>& bytes) {
  // The reader only moves forward, so the mandatory part and the groups must be visited in stored
  // order for the positions to mean anything.
  ByteReader r(bytes);
  ReaderIO io{r};
  SaveData d;
  VisitSaveDataMandatory(d, io);
  // Index 0 is the mandatory part and index g + 1 is group g, so ends[7] closes group G, the
  // seventh group.
  std::vector<size_t> ends{r.position()};
  for (int g = 0; g < kSaveDataGroupCount; ++g) {
    VisitSaveDataGroup(g, d, io);
    ends.push_back(r.position());
  }
  return ends;
}

// What the reader gives for the groups a short record lacks.
SaveData MissingGroupDefaults() {
  // Only groups have values that differ from a plain SaveData here. The mandatory fields do not
  // matter, since a short record brings its own.
  SaveData d;
  d.state_brickpass_possible = true;
  d.RankingNicknameTime = "1900-01-01 AM 12:00:00";
  return d;
}

class SaveDataTest : public CoreTest {
 protected:
  // A missing key and an empty array both come back as an empty vector.
  std::vector<uint8_t> Stored() {
    return prefs().GetBytes("SaveData").value_or(std::vector<uint8_t>{});
  }
  // Puts raw bytes in the store without going through Pack, so a test can plant records that Save
  // would not write. A failed assertion here leaves this helper only, not the calling test.
  void Store(const std::vector<uint8_t>& bytes) {
    prefs().SetBytes("SaveData", bytes);
    ASSERT_TRUE(prefs().Save());
  }
};

TEST_F(SaveDataTest, FreshRecordIs462BytesAndGrowsByItsContent) {
  SaveData fresh;
  const auto bytes = SaveDataUtility::Pack(fresh);
  EXPECT_EQ(bytes.size(), 462u);
  EXPECT_EQ(Boundaries(bytes).front(), 316u);

  SaveData bigger;
  bigger.mapstars = {{{5, 2}, {6, 3}}};
  bigger.mapstars->push_back({7, 1});
  bigger.purchasingList = {1, 9};
  bigger.lastlanguage = "KR";
  // Four syllables of three bytes each.
  bigger.userid = "플레이어";  // 12 UTF-8 bytes
  const auto grown = SaveDataUtility::Pack(bigger);
  // The counts and text lengths are already inside the 462 bytes, so only content adds to the
  // size: 24 for three stages, 8 for two products, 2 and 12 for the texts, 508 in all.
  EXPECT_EQ(grown.size(), 462u + 3 * 8 + 2 * 4 + 2 + 12);
  // The stars list begins at byte 25 with its count.
  EXPECT_EQ(grown[25], 3);
  // The count fills bytes 25 to 28, so byte 29 is the low byte of the first stage number.
  EXPECT_EQ(grown[29], 5);
}

TEST_F(SaveDataTest, PackOfReadGivesTheSameBytes) {
  const auto bytes = SaveDataUtility::Pack(FullRecord());
  auto read = SaveDataUtility::Read(bytes);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.data.userid, FullRecord().userid);
  // Comparing the packed bytes covers the whole layout without naming its fields, so a field added
  // to the layout is checked here too.
  EXPECT_EQ(SaveDataUtility::Pack(read.data), bytes);
}

TEST_F(SaveDataTest, AccountSurvivesSaveAndBootCopy) {
  Account& account = NewProfile();
  account.m_LastLanguage = "AR";
  account.RankingNickname = "لاعب";
  account.m_userid = "사용자";
  account.m_myjewel = 1234;
  account.m_noti_7_time = *DateTime::FromParts(2024, 12, 31, 23, 59, 58);
  // The low digits are not zero, so the comparison below fails if the stored text drops the part
  // of the time below a second.
  account.RankingNicknameTime = DateTime::FromTicks(638500000001234567);
  account.SetMapStarData({3, 2}, false);
  account.purchasingList = {9, 11};
  account.m_playtime = 1234.5f;
  account.Achievement_UseItem_Count = 17;
  ASSERT_TRUE(SaveDataUtility::Save());
  const auto bytes = Stored();

  // A separate Account, so a value that the load misses cannot be hidden by what the saved account
  // still holds.
  Account copy;
  auto loaded = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(loaded);
  SaveDataUtility::ApplyLoaded(*loaded, copy, Now());
  EXPECT_EQ(copy.m_LastLanguage, "AR");
  EXPECT_EQ(copy.RankingNickname, "لاعب");
  EXPECT_EQ(copy.m_userid, "사용자");
  EXPECT_EQ(copy.m_noti_7_time, account.m_noti_7_time);
  EXPECT_EQ(copy.RankingNicknameTime, account.RankingNicknameTime);
  EXPECT_EQ(copy.GetMapStarData(3)->clearstar, 2);
  // Follows from the single stage set above with two stars.
  EXPECT_EQ(copy.m_allstarcount, 2);
  EXPECT_EQ(copy.purchasingList, (std::vector<int>{9, 11}));
  EXPECT_EQ(copy.m_playtime, 1234.5f);
  EXPECT_EQ(copy.Achievement_UseItem_Count, 17);
  EXPECT_TRUE(copy.record_ready());
  // Packing the copy must give the stored bytes again, which shows that loading changed none of
  // the saved values on the way.
  SaveData again = SaveDataUtility::Snapshot(copy);
  EXPECT_EQ(SaveDataUtility::Pack(again), bytes);
}

TEST_F(SaveDataTest, RecordsEndingAtAGroupBoundaryTakeTheGroupDefaults) {
  const auto full = SaveDataUtility::Pack(FullRecord());
  const auto defaults = SaveDataUtility::Pack(MissingGroupDefaults());
  // The two records have texts of different lengths, so the same part ends at different offsets in
  // each and needs its own list.
  const auto full_ends = Boundaries(full);
  const auto default_ends = Boundaries(defaults);
  for (size_t i = 0; i < full_ends.size(); ++i) {
    SCOPED_TRACE("record ends after part " + std::to_string(i));
    std::vector<uint8_t> cut(full.begin(), full.begin() + full_ends[i]);
    auto read = SaveDataUtility::Read(cut);
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<uint8_t> expected = cut;
    // The expected record is the part that was present plus the default bytes from the same
    // boundary on. For the last index the tail is empty and the full record must come back
    // unchanged.
    expected.insert(expected.end(), defaults.begin() + default_ends[i], defaults.end());
    EXPECT_EQ(SaveDataUtility::Pack(read.data), expected);
  }
}

TEST_F(SaveDataTest, MandatoryOnlyAndGroupGRecords) {
  const auto full = SaveDataUtility::Pack(FullRecord());
  const auto ends = Boundaries(full);

  Store({full.begin(), full.begin() + ends[0]});
  auto mandatory = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(mandatory);
  EXPECT_EQ(mandatory->userid, "");
  EXPECT_TRUE(mandatory->state_brickpass_possible);
  EXPECT_EQ(mandatory->RankingNicknameTime, "1900-01-01 AM 12:00:00");
  // Read leaves the index at 0. Turning it into a usable first index is the work of ApplyLoaded,
  // checked below.
  EXPECT_EQ(mandatory->Achievement_StageClear_Index, 0);
  EXPECT_TRUE(mandatory->purchasingList.empty());
  Account account;
  SaveDataUtility::ApplyLoaded(*mandatory, account, Now());
  // An index of 0 becomes the first number of its own range: 1, 1001, 2001, 3001 or 4001.
  EXPECT_EQ(account.Achievement_StageClear_Index, 1);
  EXPECT_EQ(account.Achievement_StageFail_Index, 1001);
  EXPECT_EQ(account.Achievement_CollectStar_Index, 2001);
  EXPECT_EQ(account.Achievement_StageContinue_Index, 3001);
  EXPECT_EQ(account.Achievement_UseItem_Index, 4001);
  EXPECT_EQ(account.RankingNicknameTime, *DateTime::FromParts(1900, 1, 1));

  Store({full.begin(), full.begin() + ends[7]});  // through group G
  auto after_g = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(after_g);
  // Non-zero shows that the stored value was read, since the fill gives no int the value 0. The
  // fields after it belong to later groups and fall back to zero or false.
  EXPECT_NE(after_g->Achievement_UseItem_Count, 0);
  EXPECT_EQ(after_g->RewardAD_Count, 0);
  EXPECT_EQ(after_g->useRewardCounter, 0);
  EXPECT_EQ(after_g->useReturnCounter, 0);
  EXPECT_FALSE(after_g->gdpr_agree_new);
}

TEST_F(SaveDataTest, RecordsCutInsideAPartAreNotAppliedAndTheirBytesStay) {
  const auto full = SaveDataUtility::Pack(FullRecord());
  const auto ends = Boundaries(full);
  // These lie in the mandatory part. Two bytes is the shortest array treated as a record, 27 falls
  // inside the star count at bytes 25 to 28, and the last cut is one byte short of a valid
  // boundary.
  std::vector<size_t> cuts = {2, 24, 27, 100, 250, ends[0] - 1};
  size_t start = ends[0];
  for (size_t end : std::vector<size_t>(ends.begin() + 1, ends.end())) {
    // A part of one byte has no inside: cutting it off lands on the previous boundary, which is a
    // valid record.
    if (end - start > 1) {
      cuts.push_back(start + (end - start) / 2);
      cuts.push_back(end - 1);
    }
    start = end;
  }
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::vector<uint8_t> bytes(full.begin(), full.begin() + cut);
    EXPECT_FALSE(SaveDataUtility::Read(bytes).ok);
    Store(bytes);
    EXPECT_FALSE(SaveDataUtility::Load("SaveData").has_value());
    // A failed load must leave the original bytes under their key as well as making the copy
    // searched for below.
    EXPECT_EQ(Stored(), bytes);
    // The copy's key has a suffix this test does not know, so it is found by prefix and matched by
    // content.
    bool kept = false;
    for (const auto& key : prefs().KeysWithPrefix("SaveData.unreadable-"))
      kept = kept || prefs().GetBytes(key) == bytes;
    EXPECT_TRUE(kept);
  }
  EXPECT_NE(Logged().find("SaveDataManager.Load Exception"), std::string::npos);

  // The new profile made in its place replaces the record; the kept copies stay.
  const size_t kept_copies = prefs().KeysWithPrefix("SaveData.unreadable-").size();
  // The failed loads gave the account no record, so Save needs a new profile before it agrees to
  // write.
  NewProfile();
  ASSERT_TRUE(SaveDataUtility::Save());
  EXPECT_TRUE(SaveDataUtility::Load("SaveData").has_value());
  EXPECT_EQ(prefs().KeysWithPrefix("SaveData.unreadable-").size(), kept_copies);
  // Reading the same bad bytes again keeps no second copy.
  Store({full.begin(), full.begin() + 100});
  // The first 100 bytes were among the cuts above, so their copy already exists.
  SaveDataUtility::Load("SaveData");
  EXPECT_EQ(prefs().KeysWithPrefix("SaveData.unreadable-").size(), kept_copies);
}

TEST_F(SaveDataTest, OversizedCountsAndLengthsAreErrors) {
  auto with_int_at = [](size_t offset, int32_t value) {
    auto bytes = SaveDataUtility::Pack(SaveData());
    // Writes the value low byte first, as the record stores it. Going through unsigned keeps the
    // shift plain for negatives: -4 becomes fc ff ff ff.
    for (int i = 0; i < 4; ++i)
      bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
  };
  const auto ends = Boundaries(SaveDataUtility::Pack(SaveData()));
  // The first field of the first group is a text, so its length stands right at the end of the
  // mandatory part.
  const size_t userid_at = ends[0];
  // An empty product list is only its four-byte count and closes group I.
  const size_t products_at = ends[9] - 4;
  const size_t language_at = 146;  // lastlanguage in an empty record
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
    bool ok;
  };
  // Lists and texts treat negatives differently: a negative count is an empty list, a negative
  // text length is an error. The slightly large stage count needs 60 * 8 = 480 bytes where 433
  // follow the count. The huge counts would overflow 32 bits when multiplied by the item size, so
  // the limit has to hold without such a product wrapping.
  const Case cases[] = {
      {"stage count past the end", 25, INT32_MAX, false},
      {"stage count slightly past the end", 25, 60, false},
      {"negative stage count", 25, -4, true},
      {"text length past the end", language_at, INT32_MAX, false},
      {"negative text length", language_at, -1, false},
      {"group text length past the end", userid_at, 1 << 30, false},
      {"product count past the end", products_at, 1 << 29, false},
      {"negative product count", products_at, INT32_MIN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = SaveDataUtility::Read(with_int_at(c.offset, c.value));
    EXPECT_EQ(read.ok, c.ok) << read.error;
    if (c.ok) {
      // The negative count still takes its four bytes, so the fields after it keep their places
      // and the read succeeds.
      EXPECT_TRUE(read.data.purchasingList.empty());
      ASSERT_TRUE(read.data.mapstars);
      EXPECT_TRUE(read.data.mapstars->empty());
    }
  }
}

TEST_F(SaveDataTest, ArraysShorterThanTwoBytesAreNoRecord) {
  EXPECT_FALSE(SaveDataUtility::Load("SaveData").has_value());
  // Both values give the same answer, because the length decides and not the content.
  for (uint8_t b : {uint8_t{0}, uint8_t{0xff}}) {
    Store({b});
    EXPECT_FALSE(SaveDataUtility::Load("SaveData").has_value());
  }
  // Arrays this short count as no record at all, so they are not kept as unreadable ones.
  EXPECT_TRUE(prefs().KeysWithPrefix("SaveData.unreadable-").empty());
  // A null record is stored as one zero byte, which Load then reports as no record.
  ASSERT_TRUE(SaveDataUtility::Save(prefs(), "SaveData", nullptr));
  EXPECT_EQ(Stored(), std::vector<uint8_t>{0});
}

TEST_F(SaveDataTest, NegativeLevelLoadsAsStoredAndSavesAsZero) {
  SaveData d;
  d.level = -3;
  // This form packs the given record directly and does not touch the account, so the negative
  // level reaches the store.
  ASSERT_TRUE(SaveDataUtility::Save(prefs(), "SaveData", &d));
  Account& account = *Account::Instance();
  // Applying to the shared account also makes it ready, which the Save below depends on.
  SaveDataUtility::ApplyLoaded(*SaveDataUtility::Load("SaveData"), account, Now());
  EXPECT_EQ(account.lastclearstage, -3);
  ASSERT_TRUE(SaveDataUtility::Save());
  EXPECT_EQ(SaveDataUtility::Load("SaveData")->level, 0);
  // Saving corrects the account in memory too, not only the stored copy.
  EXPECT_EQ(account.lastclearstage, 0);
}

TEST_F(SaveDataTest, BootCopyForcesOldCountersAndRepairsDates) {
  SaveData d;
  d.adcount = 9;
  d.adcount_fail = 9;
  d.adcount_goout = 9;
  d.adcount_new = 9;
  d.noti_1_time = "not a date";
  d.noti_2_time = "5/17/2024 2:30:00 PM";
  d.todayattendancebonustime = "garbage";
  d.shopeventtime = "";
  d.RankingNicknameTime = "12x";
  // Duplicates with the better result second for stage 4 and first for stage 5, so keeping simply
  // the first or the last entry would fail.
  d.mapstars = {{{4, 1}, {5, 3}, {4, 3}, {5, 2}}};
  d.starcounts = 11;
  d.allstarcounts = 12;
  Account a;
  SaveDataUtility::ApplyLoaded(d, a, Now());
  // The first three counters are forced to 2, 3 and 3 whatever was stored; adcount_new keeps its
  // 9.
  EXPECT_EQ(a.m_adcount, 2);
  EXPECT_EQ(a.m_adcount_fail, 3);
  EXPECT_EQ(a.m_adcount_goout, 3);
  EXPECT_EQ(a.m_adcount_new, 9);
  // The fallback for an unreadable date depends on the field: the notification time becomes now,
  // the attendance and shop times become a day ago, and the ranking time becomes its epoch.
  EXPECT_EQ(a.m_noti_1_time, Now());
  EXPECT_EQ(a.m_noti_2_time, *DateTime::FromParts(2024, 5, 17, 14, 30, 0));
  EXPECT_EQ(a.m_todayattendancebonustime, Now().AddDays(-1));
  EXPECT_EQ(a.m_shopeventtime, Now().AddDays(-1));
  EXPECT_EQ(a.RankingNicknameTime, Account::kRankingEpoch());
  // One entry per stage with its best stars; the stored counters win.
  ASSERT_EQ(a.mapstars->size(), 2u);
  EXPECT_EQ(a.GetMapStarData(4)->clearstar, 3);
  EXPECT_EQ(a.GetMapStarData(5)->clearstar, 3);
  // The two merged stages add up to 6 stars, so 11 and 12 can only come from the stored counters.
  EXPECT_EQ(a.m_currentstarcount, 11);
  EXPECT_EQ(a.m_allstarcount, 12);
}

TEST_F(SaveDataTest, SaveBeforeTheRecordIsLoadedKeepsTheStoredOne) {
  SaveData d;
  d.jewelCounts = 777;
  ASSERT_TRUE(SaveDataUtility::Save(prefs(), "SaveData", &d));
  const auto before = Stored();
  // Nothing was applied to this account, so saving it would replace the stored 777 with a nearly
  // empty record.
  Account& account = *Account::Instance();
  account.m_myjewel = 5;
  EXPECT_FALSE(SaveDataUtility::Save());
  // The stored record must survive this path as well as a direct Save.
  account.UpdateAchievement(true, AchievementDailyType::StageStart, AchievementType::None);
  EXPECT_EQ(Stored(), before);
  EXPECT_NE(Logged().find("not loaded"), std::string::npos);
}

TEST_F(SaveDataTest, ABatchOfSavesIsOneStoreWrite) {
  Account& account = NewProfile();
  const uint64_t commits = prefs().commit_count();
  {
    // Saves asked for during the batch are held back and written once when it goes out of scope,
    // so the inner braces decide when the commit happens.
    SaveDataUtility::SaveBatch batch;
    for (int stage = 1; stage <= 12000; ++stage) account.SetMapStarData({stage, 3}, true);
    EXPECT_EQ(prefs().commit_count(), commits);
  }
  EXPECT_EQ(prefs().commit_count(), commits + 1);
  auto loaded = SaveDataUtility::Load("SaveData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->mapstars->size(), 12000u);
  // 12000 stages with 3 stars each.
  EXPECT_EQ(loaded->allstarcounts, 36000);
}

TEST_F(SaveDataTest, ARecordTooLargeToPackStoresNothing) {
  NewProfile();
  ASSERT_TRUE(SaveDataUtility::Save());
  const auto before = Stored();
  Account& account = *Account::Instance();
  // The list alone would take 70000 * 8 = 560000 bytes. Packing fails before the store is touched,
  // so the earlier record stays.
  account.mapstars.emplace(70000, StageStar{1, 1});
  EXPECT_FALSE(SaveDataUtility::Save());
  EXPECT_EQ(Stored(), before);
  EXPECT_NE(Logged().find("SaveDataManager.Save Exception"), std::string::npos);
}

TEST_F(SaveDataTest, TypedWritersAndReadersShareTheLayout) {
  std::vector<uint8_t> bytes;
  // Every writer and reader moves this one offset forward by what it used, so the reads must
  // repeat the order of the writes.
  size_t at = 0;
  SaveDataUtility::SetBoolean(bytes, at, true);
  SaveDataUtility::SetInteger(bytes, at, -2);
  SaveDataUtility::SetFloat(bytes, at, 1.5f);
  SaveDataUtility::SetVector2(bytes, at, {3.0f, -4.0f});
  SaveDataUtility::SetString(bytes, at, "ok");
  // The text takes four bytes of length and two of content, which makes 23 in all.
  EXPECT_EQ(at, 1u + 4 + 4 + 8 + 6);
  EXPECT_EQ(bytes[1], 0xfe);  // little-endian
  at = 0;
  EXPECT_TRUE(SaveDataUtility::GetBoolean(bytes, at));
  EXPECT_EQ(SaveDataUtility::GetInteger(bytes, at), -2);
  EXPECT_EQ(SaveDataUtility::GetFloat(bytes, at), 1.5f);
  EXPECT_EQ(SaveDataUtility::GetVector2(bytes, at), (zv::Vec2{3.0f, -4.0f}));
  EXPECT_EQ(SaveDataUtility::GetString(bytes, at), "ok");
  // The offset is now at the end, and reading on throws instead of giving a zero.
  EXPECT_THROW(SaveDataUtility::GetInteger(bytes, at), RecordError);
}

}  // namespace

namespace {

// The three places where the record runs against a natural field order, pinned to their bytes
// in an empty record: adcount_fail and adcount_goout after starcounts_mode, RewardBridge_InOn
// after noti_10_time, useBallADCounter between useBallCounter and useReturnCounter.
TEST_F(SaveDataTest, OutOfOrderFieldsSitAtTheirOffsets) {
  SaveData d;
  // Four equal bytes per value make the int independent of byte order, while a field that moved or
  // swapped places still shows up as a different number.
  d.adcount = 0x08080808;
  d.startpackbuy = true;
  d.starcounts_mode = 0x01010101;
  d.adcount_fail = 0x02020202;
  d.adcount_goout = 0x03030303;
  d.noti_10 = 0x04040404;
  d.RewardBridge_InOn = true;
  d.useBallCounter = 0x05050505;
  d.useBallADCounter = 0x06060606;
  d.useReturnCounter = 0x07070707;
  const auto bytes = SaveDataUtility::Pack(d);
  ASSERT_EQ(bytes.size(), 462u);
  auto int_at = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return v;
  };
  // Neighbours can be checked by adding sizes: 134, 138 and 142 are four apart, and the empty text
  // at 272 is only its length, which puts the next bool at 276.
  const struct {
    const char* field;
    size_t offset;
    uint32_t value;
  } pins[] = {
      {"starcounts_mode", 134, 0x01010101},  {"adcount_fail", 138, 0x02020202},
      {"adcount_goout", 142, 0x03030303},    {"noti_10", 268, 0x04040404},
      {"noti_10_time (empty)", 272, 0},      {"useBallCounter", 440, 0x05050505},
      {"useBallADCounter", 444, 0x06060606}, {"useReturnCounter", 448, 0x07070707},
  };
  for (const auto& pin : pins) EXPECT_EQ(int_at(pin.offset), pin.value) << pin.field;
  EXPECT_EQ(bytes[276], 1) << "RewardBridge_InOn";
  EXPECT_EQ(bytes[277], 0) << "notipush_on11";
  // adcount is followed by startpackbuy, not by adcount_fail.
  EXPECT_EQ(int_at(44), 0x08080808u) << "adcount";
  EXPECT_EQ(bytes[48], 1) << "startpackbuy";
}

}  // namespace
