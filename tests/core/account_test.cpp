/*
 * Checks the player's record: its defaults, stars, achievements, purchases and the repair of
 * stored achievement indexes. Achievements work in two steps, where an update raises a count and
 * marks the goal reached, and a reward then pays jewels and, for stepped kinds, moves the index to
 * the next table row. The rows come from DBMgr, which must be loaded before those calls. Some
 * tests build a bare Account, others use the shared instance, and hooks capture logged events and
 * cloud saves.
 */
#include "core/db_mgr.h"
#include "core_fixture.h"

namespace {

class AccountTest : public CoreTest {
 protected:
  // The base fixture is set up first, then the tables. Looking up row 1 stops the test here if the
  // achievement table came up empty, instead of letting later checks fail for an unclear reason.
  void SetUp() override {
    CoreTest::SetUp();
    DBMgr* db = DBMgr::Instance();
    db->Initialize();
    ASSERT_TRUE(db->LoadDataBase());
    ASSERT_NE(db->Get<DBAchievement>(1), nullptr);
  }
  std::vector<std::string> events_;
  void RecordEvents() {
    // The hook keeps a pointer to this fixture, so it is good only while the test that installed
    // it is running.
    CurrentAccountHooks().log_event = [this](std::string_view e) { events_.emplace_back(e); };
  }
};

TEST_F(AccountTest, FreshRecordDefaultsAndAccessors) {
  Account a;
  EXPECT_EQ(a.m_use_millile, 1);
  EXPECT_FALSE(a.m_shop_millile_2);
  EXPECT_EQ(a._StreamBG_Accel, 1.0f);
  EXPECT_EQ(a.RankingNicknameTime, *DateTime::FromParts(1900, 1, 1));
  EXPECT_EQ(a.GetMapStarData(7), nullptr);
  EXPECT_EQ(a.GetMapStarDataAll(), nullptr);
  EXPECT_EQ(a.GetMaxState(), 12000);
  EXPECT_EQ(a.GetRewardStart(), 15);
  EXPECT_EQ(a.GetRewardStart_Mode(), 30);
  EXPECT_STREQ(Account::Rank_Num2, Account::Rank_Num3);
  // Reading a negative stage through the accessor gives 0 and also writes that 0 back into the
  // field.
  a.lastclearstage = -5;
  EXPECT_EQ(a.Last_ClearStageNum(), 0);
  EXPECT_EQ(a.lastclearstage, 0);
  EXPECT_FALSE(a.record_ready());
}

TEST_F(AccountTest, NewProfile) {
  Account& a = *Account::Instance();
  // These values are put in beforehand to tell fields that a new profile resets (jewels, nickname)
  // from the one it leaves alone (lastclearstage).
  a.lastclearstage = 40;
  a.m_myjewel = 99;
  a.RankingNickname = "old";
  a.ApplyNewProfile(Now());
  EXPECT_EQ(a.m_use_millile, 2);
  EXPECT_TRUE(a.m_shop_millile_2);
  EXPECT_TRUE(a.m_state_brickpass_possible);
  EXPECT_TRUE(a.m_firstAttendance);
  EXPECT_EQ(a.m_adcount, 2);
  EXPECT_EQ(a.m_adcount_pretry, 3);
  EXPECT_EQ(a.m_myjewel, 0);
  EXPECT_EQ(a.RankingNickname, "");
  EXPECT_EQ(a.lastclearstage, 40);  // left alone
  EXPECT_EQ(a.m_todayattendancebonustime, Now().AddDays(-1));
  EXPECT_EQ(a.m_noti_13_time, Now());
  EXPECT_EQ(a.m_shopeventtime, Now());
  EXPECT_EQ(a.Achievement_UseItem_Index, 4001);
  EXPECT_TRUE(a.record_ready());
}

TEST_F(AccountTest, StarsKeepTheBestOfEachStage) {
  Account& a = NewProfile();
  // The total grows only by the improvement on a stage: 2 stars give 2, a later 3 adds 1 to make
  // 3, and a later 1 changes nothing.
  a.SetMapStarData({7, 2}, true);
  ASSERT_EQ(a.mapstars->size(), 1u);
  EXPECT_EQ(a.m_currentstarcount, 2);
  EXPECT_EQ(a.m_allstarcount, 2);
  a.SetMapStarData({7, 3}, true);
  EXPECT_EQ(a.m_allstarcount, 3);
  a.SetMapStarData({7, 1}, true);
  EXPECT_EQ(a.m_allstarcount, 3);
  EXPECT_EQ(a.GetMapStarData(7)->clearstar, 3);
  // Zeroed by hand, so the 3 seen afterwards can only come from the update and not from the
  // earlier calls.
  a.Achievement_CollectStar_Count = 0;
  a.SetMapStarData({7, 3}, true);  // nothing added, but the achievement is updated
  EXPECT_EQ(a.m_allstarcount, 3);
  EXPECT_EQ(a.Achievement_CollectStar_Count, 3);
}

TEST_F(AccountTest, DailyMissions) {
  Account& a = NewProfile();
  RecordEvents();
  // The goal is ten starts: the flag must still be down before each of the ten calls and up after
  // the last. Watching adverts works the same way with five.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(a.Achievement_Daily_StageStart_Success) << i;
    a.UpdateAchievement(true, AchievementDailyType::StageStart, AchievementType::None);
  }
  EXPECT_TRUE(a.Achievement_Daily_StageStart_Success);
  a.UpdateAchievement(true, AchievementDailyType::ClassicStart, AchievementType::None);
  a.UpdateAchievement(true, AchievementDailyType::Ball100Start, AchievementType::None);
  EXPECT_TRUE(a.Achievement_Daily_ClassicStart_Success);
  EXPECT_TRUE(a.Achievement_Daily_Ball100Start_Success);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(a.Achievement_Daily_WatchAD_Success);
    a.UpdateAchievement(true, AchievementDailyType::WatchAD, AchievementType::None);
  }
  EXPECT_TRUE(a.Achievement_Daily_WatchAD_Success);
  EXPECT_TRUE(a.Achievement_Tab1_Value_Change());

  for (auto kind : {AchievementDailyType::StageStart, AchievementDailyType::ClassicStart,
                    AchievementDailyType::Ball100Start}) {
    a.RewardAchievement(true, kind, AchievementType::None);
  }
  // Reaching all four missions is not enough. The all-clear goal needs each of the four rewards to
  // be claimed, and the advert one is still open here.
  EXPECT_FALSE(a.Achievement_Daily_AllClear_Success);
  a.RewardAchievement(true, AchievementDailyType::WatchAD, AchievementType::None);
  EXPECT_TRUE(a.Achievement_Daily_AllClear_Success);
  // The four missions pay 80 together, and the all-clear reward adds 200 to reach 280.
  EXPECT_EQ(a.m_myjewel, 80);
  a.RewardAchievement(true, AchievementDailyType::DailyAllClear, AchievementType::None);
  EXPECT_EQ(a.m_myjewel, 280);
  a.RewardAchievement(true, AchievementDailyType::DailyAllClear, AchievementType::None);
  EXPECT_EQ(a.m_myjewel, 280);  // paid once
  EXPECT_FALSE(a.Achievement_Tab1_Value_Change());
  EXPECT_EQ(events_.back(), "Achievement_Daily_DailyAllClear");
  // Read back from storage, which shows that the payment was saved and not just held in memory.
  EXPECT_EQ(SaveDataUtility::Load("SaveData")->jewelCounts, 280);

  a.ResetDailyAchievements();
  EXPECT_FALSE(a.Achievement_Daily_StageStart_Reward);
  EXPECT_EQ(a.Achievement_Daily_AllClear_Count, 0);
}

TEST_F(AccountTest, RepeatingAchievementsTakeThirtyOffPerReward) {
  Account& a = NewProfile();
  // One short of 65, so a single update gives 65. Each reward takes off 30: 65 to 35 keeps the
  // goal reached, 35 to 5 drops it, and the third claim pays nothing, leaving 200 jewels.
  a.Achievement_StageContinue_Count = 64;
  a.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageContinue);
  EXPECT_EQ(a.Achievement_StageContinue_Count, 65);
  EXPECT_TRUE(a.Achievement_StageContinue_Success);
  a.RewardAchievement(false, AchievementDailyType::None, AchievementType::StageContinue);
  EXPECT_EQ(a.m_myjewel, 100);
  EXPECT_EQ(a.Achievement_StageContinue_Count, 35);
  EXPECT_TRUE(a.Achievement_StageContinue_Success);
  a.RewardAchievement(false, AchievementDailyType::None, AchievementType::StageContinue);
  EXPECT_EQ(a.Achievement_StageContinue_Count, 5);
  EXPECT_FALSE(a.Achievement_StageContinue_Success);
  a.RewardAchievement(false, AchievementDailyType::None, AchievementType::StageContinue);
  EXPECT_EQ(a.m_myjewel, 200);

  for (int i = 0; i < 30; ++i)
    a.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageFail);
  EXPECT_TRUE(a.Achievement_StageFail_Success);
  a.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageFail);
  EXPECT_EQ(a.Achievement_StageFail_Count, 30);  // does not count while reached
  a.RewardAchievement(false, AchievementDailyType::None, AchievementType::StageFail);
  EXPECT_EQ(a.m_myjewel, 250);
  EXPECT_EQ(a.Achievement_StageFail_Count, 0);
}

TEST_F(AccountTest, SteppedAchievementsWalkEveryRowToTheEnd) {
  Account& a = NewProfile();
  RecordEvents();
  const DBMgr* db = DBMgr::Instance();
  // Points at the index and reward fields of one achievement kind, so the same loop can walk both
  // tables. base is the id of the kind's first row.
  struct Kind {
    AchievementType type;
    int base;
    int* index;
    bool* reward;
    int max_target;
  };
  const Kind kinds[] = {
      {AchievementType::StageClear, 1, &a.Achievement_StageClear_Index,
       &a.Achievement_StageClear_Reward, 12000},
      {AchievementType::CollectStar, 2001, &a.Achievement_CollectStar_Index,
       &a.Achievement_CollectStar_Reward, 36000},
  };
  // Both counts start at the highest target, so one update is enough to reach whichever row the
  // index stands on.
  a.lastclearstage = 12000;
  a.m_allstarcount = 36000;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(static_cast<int>(k.type));
    int rows = 0;
    int last_target = 0;
    // The bound ends the test if the reward flag never comes up. A normal walk leaves through the
    // break below.
    for (int guard = 0; guard < 1000; ++guard) {
      const DBAchievement* row = db->Get<DBAchievement>(*k.index);
      ASSERT_NE(row, nullptr);
      ASSERT_EQ(row->Type, k.type);
      EXPECT_GT(row->Count, last_target);
      last_target = row->Count;
      ++rows;
      // The update must come first, since it marks the row as reached. The reward then pays it and
      // steps the index, except on the last row, where the index stays and the reward flag remains
      // set.
      a.UpdateAchievement(false, AchievementDailyType::None, k.type);
      const int before = a.m_myjewel;
      a.RewardAchievement(false, AchievementDailyType::None, k.type);
      EXPECT_EQ(a.m_myjewel, before + row->RewardCarat);
      if (*k.reward) break;  // paid for good: the last row
    }
    EXPECT_EQ(last_target, k.max_target);
    // Holds only if row ids run on without gaps: after n rows the index is base + n - 1, and the
    // next id is absent.
    EXPECT_EQ(*k.index, k.base + rows - 1);
    EXPECT_EQ(db->Get<DBAchievement>(*k.index + 1), nullptr);
    const int paid = a.m_myjewel;
    a.UpdateAchievement(false, AchievementDailyType::None, k.type);
    a.RewardAchievement(false, AchievementDailyType::None, k.type);
    EXPECT_EQ(a.m_myjewel, paid);  // never payable again
  }
  EXPECT_EQ(events_.back(), "Achievement_Normal_CollectStar");
}

TEST_F(AccountTest, IndexesPastTheTableChangeNothing) {
  Account& a = NewProfile();
  a.lastclearstage = 500;
  a.Achievement_StageClear_Index = 999;  // no such row
  a.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageClear);
  EXPECT_EQ(a.Achievement_StageClear_Count, 0);
  // Forced on to show that the success flag alone does not pay: without a row for the index there
  // is no amount to give.
  a.Achievement_StageClear_Success = true;
  a.RewardAchievement(false, AchievementDailyType::None, AchievementType::StageClear);
  EXPECT_EQ(a.m_myjewel, 0);
  EXPECT_FALSE(a.Achievement_StageClear_Reward);
  // A row of another kind is not this kind's step.
  a.Achievement_StageClear_Index = 1001;
  a.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageClear);
  EXPECT_EQ(a.Achievement_StageClear_Count, 0);
}

TEST_F(AccountTest, BootRepairStepsPaidOldLastRows) {
  Account a;
  // A paid row that has a next one is moved on by one (88 to 89, 2113 to 2114) with its flags
  // cleared, so the player can earn again. An index of 0 is set to the kind's first row, 1001 for
  // StageFail.
  a.Achievement_StageClear_Index = 88;
  a.Achievement_StageClear_Success = true;
  a.Achievement_StageClear_Reward = true;
  a.Achievement_CollectStar_Index = 2113;
  a.Achievement_CollectStar_Success = true;
  a.Achievement_CollectStar_Reward = true;
  a.Achievement_StageFail_Index = 0;
  a.RepairAchievementIndexes();
  EXPECT_EQ(a.Achievement_StageClear_Index, 89);
  EXPECT_FALSE(a.Achievement_StageClear_Success);
  EXPECT_FALSE(a.Achievement_StageClear_Reward);
  EXPECT_EQ(a.Achievement_CollectStar_Index, 2114);
  EXPECT_EQ(a.Achievement_StageFail_Index, 1001);
  // Rows in between, or paid rows without a next one, stay.
  Account b;
  b.Achievement_StageClear_Index = 90;
  b.Achievement_StageClear_Success = b.Achievement_StageClear_Reward = true;
  b.Achievement_CollectStar_Index = 2129;
  b.Achievement_CollectStar_Success = b.Achievement_CollectStar_Reward = true;
  b.RepairAchievementIndexes();
  EXPECT_EQ(b.Achievement_StageClear_Index, 90);
  EXPECT_EQ(b.Achievement_CollectStar_Index, 2129);
}

TEST_F(AccountTest, GrantsAndProductNames) {
  Account& a = NewProfile();
  int uploads = 0;
  // The hook refers to a local counter, so it must not be called after this test returns.
  CurrentAccountHooks().save_to_cloud = [&](const std::string&) { ++uploads; };
  a.IncreasePackage(2);
  EXPECT_EQ(a.m_myjewel, 1100);
  EXPECT_EQ(a.m_mythunderballcount, 5);
  EXPECT_TRUE(a.m_startpackbuy);
  a.m_shopbuyjewel = false;
  const uint64_t commits = prefs().commit_count();
  // This package adds no jewels and leaves m_shopbuyjewel down, yet it still commits once and
  // uploads, which makes two uploads over both packages.
  a.IncreasePackage(3);
  EXPECT_EQ(a.m_myjewel, 1100);
  EXPECT_FALSE(a.m_shopbuyjewel);
  EXPECT_EQ(prefs().commit_count(), commits + 1);  // saved anyway
  EXPECT_EQ(uploads, 2);
  // Only 10 below the limit, so adding 17000 must stop at INT32_MAX instead of wrapping to a
  // negative balance.
  a.m_myjewel = INT32_MAX - 10;
  a.IncreaseCoin(17000);
  EXPECT_EQ(a.m_myjewel, INT32_MAX);

  EXPECT_EQ(a.GetProductName(10), "Special Package");
  // An index without a product name gives an empty string, not an error.
  EXPECT_EQ(a.GetProductName(8), "");
  EXPECT_EQ(a.GetProductName(0), "");
  // The name is looked up in the language held by the record, so changing this field changes the
  // result of the next call.
  a.m_LastLanguage = "KR";
  EXPECT_EQ(a.GetProductName(7), "광고 제거");
}

}  // namespace
