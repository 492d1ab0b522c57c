/*
 * Takes player state through its cloud form and back: BuildCloud gathers an Account and optional
 * GlobalVariables into a SaveData_Cloud, ToJson and FromJson turn that into text and back, and
 * ApplyCloud writes it into another Account. Texts are compared whole, so property order and
 * number format are part of what is checked. Restoring is not a plain copy: some fields are left
 * alone, repaired or replaced by a fallback. The last test drives the same path from a coin change
 * to the upload hook.
 */
#include <nlohmann/json.hpp>

#include <locale>

#include "core/global_variables.h"
#include "core_fixture.h"

namespace {

class CloudTest : public CoreTest {};

TEST_F(CloudTest, JsonHasEveryPropertyInOrderAndRoundTrips) {
  Account& a = NewProfile();
  a.SetMapStarData({1, 3}, false);
  a.SetMapStarData({2, 1}, false);
  a.m_myjewel = 4321;
  a.RankingNickname = "별빛";
  a.m_LastLanguage = "KR";
  a.purchasingList = {1, 11};
  // Exactly representable as a float, so the expected text 3600.25 has no rounding tail.
  a.m_playtime = 3600.25f;
  a.Achievement_CollectStar_Index = 2005;
  a.m_shopevent_check20 = true;
  GlobalVariables* g = GlobalVariables::Instance();
  g->SetAttendance(*DateTime::FromParts(2024, 5, 16, 8, 0, 0));
  g->SetNextBonus(*DateTime::FromParts(2024, 5, 18, 8, 0, 0));

  const SaveData_Cloud cloud = SaveDataUtility::BuildCloud(a, g);
  const std::string text = cloud.ToJson();
  // The ordered variant keeps properties as written; plain json sorts them by name and would hide
  // a change of order.
  const auto json = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(json.size(), 171u);
  auto it = json.begin();
  EXPECT_EQ(it.key(), "isPlaying");
  EXPECT_EQ((++it).key(), "level");
  EXPECT_EQ(std::prev(json.end()).key(), "Attendancetime");
  EXPECT_EQ(json["mapstars"][1]["stagename"], 2);
  EXPECT_EQ(json["jewelCounts"], 4321);
  EXPECT_EQ(json["playtime"], "3600.25");
  // Two date forms share the record: this one is readable date text, while the attendance and
  // roulette times are tick counts as text.
  EXPECT_EQ(json["noti_1_time"], Now().ToDateText());
  EXPECT_EQ(json["Attendancetime"], DateTime::FromParts(2024, 5, 16, 8, 0, 0)->ToTickText());
  EXPECT_EQ(json["nextRoulettetime"], DateTime::FromParts(2024, 5, 18, 8, 0, 0)->ToTickText());
  EXPECT_FALSE(json.contains("userid"));
  EXPECT_FALSE(json.contains("RewardAD_Count"));

  auto back = SaveData_Cloud::FromJson(text);
  ASSERT_TRUE(back);
  // Comparing the texts covers all 171 properties at once, including their order.
  EXPECT_EQ(back->ToJson(), text);
}

TEST_F(CloudTest, MissingListIsNullAndEmptyListIsEmpty) {
  Account& a = NewProfile();
  EXPECT_TRUE(nlohmann::json::parse(SaveDataUtility::BuildCloud(a, nullptr).ToJson())["mapstars"]
                  .is_null());
  // Creates an empty list inside the optional, which is written as [] where an unset optional is
  // written as null.
  a.mapstars.emplace();
  EXPECT_EQ(nlohmann::json::parse(SaveDataUtility::BuildCloud(a, nullptr).ToJson())["mapstars"],
            nlohmann::json::array());
}

TEST_F(CloudTest, RestoreRules) {
  Account& source = NewProfile();
  source.SetMapStarData({5, 2}, false);
  source.m_adcount = 7;
  source.m_adcount_fail = 8;
  source.RankingFlag = 0;
  source.m_earlystagecount = 9;
  source.m_shopeventOn = true;
  source.Achievement_StageClear_Index = 0;
  SaveData_Cloud cloud = SaveDataUtility::BuildCloud(source, nullptr);
  // Each unreadable date has its own fallback: the current time here, one day earlier for the
  // attendance bonus, and the ranking epoch for the nickname time.
  cloud.noti_3_time = "no date";
  cloud.todayattendancebonustime = "no date";
  cloud.RankingNicknameTime = "x";
  cloud.playtime = "12,5";
  // A week before Now(), so the restore counts a new attendance day and clears the daily
  // achievement flags.
  cloud.Attendancetime = DateTime::FromParts(2024, 5, 10)->ToTickText();

  Account target;
  target.m_earlystagecount = 1;
  // Stage 99 is missing from the cloud record and must be gone afterwards; the lists are not
  // merged.
  target.mapstars = std::vector<StageStar>{{99, 3}};
  GlobalVariables* g = GlobalVariables::Instance();
  g->Initialize();
  target.Achievement_Daily_WatchAD_Success = true;
  const auto restore = SaveDataUtility::ApplyCloud(cloud, target, g, Now(), 42);
  EXPECT_EQ(target.m_adcount, 7);  // taken as they are
  EXPECT_EQ(target.m_adcount_fail, 8);
  // The record held 0, which gives way to the last argument of ApplyCloud.
  EXPECT_EQ(target.RankingFlag, 42);
  EXPECT_EQ(target.m_earlystagecount, 1);  // not restored
  EXPECT_FALSE(target.m_shopeventOn);
  EXPECT_EQ(target.m_noti_3_time, Now());
  EXPECT_EQ(target.m_todayattendancebonustime, Now().AddDays(-1));
  EXPECT_EQ(target.RankingNicknameTime, Account::kRankingEpoch());
  EXPECT_EQ(target.m_playtime, 12.5f);
  // Saved as 0 and raised to 1 on restore.
  EXPECT_EQ(target.Achievement_StageClear_Index, 1);
  ASSERT_EQ(target.mapstars->size(), 1u);  // rebuilt from scratch
  EXPECT_EQ(target.GetMapStarData(5)->clearstar, 2);
  EXPECT_TRUE(restore.attendance_counted);
  EXPECT_TRUE(restore.daily_reset);
  EXPECT_FALSE(target.Achievement_Daily_WatchAD_Success);
  EXPECT_EQ(g->GetAttendanceCount(), 1);
  EXPECT_TRUE(target.record_ready());
}

TEST_F(CloudTest, BadCloudTextsGiveNoRecordOrDefaults) {
  EXPECT_FALSE(SaveData_Cloud::FromJson(""));
  EXPECT_FALSE(SaveData_Cloud::FromJson("{not json"));
  EXPECT_FALSE(SaveData_Cloud::FromJson("[1,2]"));
  EXPECT_FALSE(SaveData_Cloud::FromJson(std::string(9 * 1024 * 1024, ' ')));
  // A property of the wrong type falls back to its default without spoiling the rest. The text
  // "12" and the fraction 3.5 give 0, 5000000000 does not fit an int and gives 0 instead of a
  // cut-off value, and 1 is not accepted as a bool. Unknown names are ignored.
  auto odd = SaveData_Cloud::FromJson(
      R"({"level": "12", "jewelCounts": 5000000000, "mapstars": null, "purchasingList": null,
          "lastlanguage": null, "ballCounts": 3.5, "itemCounts": 4, "adfreebuy": 1,
          "unknown": true})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->level, 0);
  EXPECT_EQ(odd->jewelCounts, 0);
  EXPECT_FALSE(odd->mapstars);
  EXPECT_TRUE(odd->purchasingList.empty());
  EXPECT_EQ(odd->ballCounts, 0);
  EXPECT_EQ(odd->itemCounts, 4);
  EXPECT_FALSE(odd->adfreebuy);
  Account a;
  SaveDataUtility::ApplyCloud(*odd, a, nullptr, Now(), 7);
  EXPECT_FALSE(a.mapstars);
  // The cloud's itemCounts is this field of the account.
  EXPECT_EQ(a.m_mythunderballcount, 4);
}

// Texts written under one locale read back under any other.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A character of value 3, not the digit: groups of three, so a stream would print 1234567 as
  // 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(CloudTest, TextDoesNotDependOnTheLocale) {
  Account& a = NewProfile();
  a.m_playtime = 98765.5f;
  a.m_myjewel = 1234567;
  const std::string plain = SaveDataUtility::BuildCloud(a, nullptr).ToJson();
  // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string under_comma = SaveDataUtility::BuildCloud(a, nullptr).ToJson();
  auto back = SaveData_Cloud::FromJson(under_comma);
  // Put back before the checks, since a failing ASSERT returns at once and would leave the comma
  // locale on for later tests.
  std::locale::global(previous);
  EXPECT_EQ(under_comma, plain);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->playtime, "98765.5");
  EXPECT_EQ(back->jewelCounts, 1234567);
}

TEST_F(CloudTest, SaveGoogleDataSavesBuildsAndUploads) {
  Account& a = NewProfile();
  std::string uploaded;
  // Captures a local by reference, so the hook is only good during this test; TearDown clears it.
  CurrentAccountHooks().save_to_cloud = [&](const std::string& text) { uploaded = text; };
  // One coin change is enough to save locally, build the cloud text and pass it to the hook.
  a.IncreaseCoin(300);
  EXPECT_EQ(SaveDataUtility::Load("SaveData")->jewelCounts, 300);
  EXPECT_FALSE(uploaded.empty());
  EXPECT_EQ(uploaded, SaveDataUtility::GetSaveData());
  EXPECT_EQ(nlohmann::json::parse(uploaded)["jewelCounts"], 300);
}

}  // namespace
