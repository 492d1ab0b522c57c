// The boot's record load: which source fills the record, what each forces or repairs, and
// how the waits on the games service end.
#include <gtest/gtest.h>

#include "core/player_notices.h"
#include "core/record_store.h"
#include "tests/menus/boot_fixture.h"

namespace {

using boot_test::BootRun;
using boot_test::DataDir;
using boot_test::Device;

TEST(RecordLoad, AdvertisementCountersAreForcedOnlyFromTheLocalRecord) {
  {
    DataDir dir;
    BootRun run(dir.path());
    SaveData d;
    d.adcount = 7;
    d.adcount_fail = 0;
    d.adcount_goout = 9;
    d.level = 12;
    run.StoreRecord(d);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.account().lastclearstage, 12);
    EXPECT_EQ(run.account().m_adcount, 2);
    EXPECT_EQ(run.account().m_adcount_fail, 3);
    EXPECT_EQ(run.account().m_adcount_goout, 3);
  }
  {
    DataDir dir;
    BootRun run(dir.path());
    SaveData_Cloud c;
    c.adcount = 7;
    c.adcount_fail = 0;
    c.adcount_goout = 9;
    c.level = 12;
    run.WriteCloud(c);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.account().lastclearstage, 12);
    EXPECT_EQ(run.account().m_adcount, 7);
    EXPECT_EQ(run.account().m_adcount_fail, 0);
    EXPECT_EQ(run.account().m_adcount_goout, 9);
  }
}

// The repair needs the achievement table, which the boot loads before applying the record.
TEST(RecordLoad, AchievementIndexesAreRepairedWithTheTableLoaded) {
  DataDir dir;
  BootRun run(dir.path());
  SaveData d;
  d.Achievement_CollectStar_Index = 0;
  d.Achievement_StageFail_Index = 0;
  d.Achievement_StageClear_Index = 93;  // both flags: one step on
  d.Achievement_StageClear_Reward = d.Achievement_StageClear_Success = true;
  d.Achievement_StageContinue_Index = 3001;
  d.Achievement_UseItem_Index = 4001;
  run.StoreRecord(d);
  ASSERT_TRUE(run.Run());
  Account& a = run.account();
  EXPECT_EQ(a.Achievement_CollectStar_Index, 2001);
  EXPECT_EQ(a.Achievement_StageFail_Index, 1001);
  EXPECT_EQ(a.Achievement_StageClear_Index, 94);
  EXPECT_FALSE(a.Achievement_StageClear_Reward);
  EXPECT_FALSE(a.Achievement_StageClear_Success);

  DataDir dir2;
  BootRun run2(dir2.path());
  SaveData one_flag;
  one_flag.Achievement_StageClear_Index = 93;
  one_flag.Achievement_StageClear_Reward = true;  // not reached: stays
  one_flag.Achievement_CollectStar_Index = 2093;
  one_flag.Achievement_CollectStar_Reward = one_flag.Achievement_CollectStar_Success = true;
  run2.StoreRecord(one_flag);
  ASSERT_TRUE(run2.Run());
  EXPECT_EQ(run2.account().Achievement_StageClear_Index, 93);
  EXPECT_TRUE(run2.account().Achievement_StageClear_Reward);
  EXPECT_EQ(run2.account().Achievement_CollectStar_Index, 2094);
}

TEST(RecordLoad, CloudAttendanceOfYesterdayResetsTheDailyMissions) {
  struct Case {
    double days_ago;
    int count_after;
  } cases[] = {{1.0, 0}, {0.0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days_ago);
    DataDir dir;
    BootRun run(dir.path());
    SaveData_Cloud cloud;
    cloud.Achievement_Daily_StageStart_Count = 3;
    cloud.Attendancetime = DateTime::Now().AddDays(-c.days_ago).ToTickText();
    cloud.rankflag = 0;
    run.WriteCloud(cloud);
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.account().Achievement_Daily_StageStart_Count, c.count_after);
    EXPECT_NE(run.account().RankingFlag, 0);  // the device's flag replaces none
  }
}

TEST(RecordLoad, SignInFailureMakesASavedNewProfile) {
  DataDir dir;
  BootRun run(dir.path());
  run.games().sign_in_succeeds = false;
  SaveData_Cloud cloud;
  cloud.level = 30;
  run.WriteCloud(cloud);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.scene(), "Game");  // a new profile plays stage 1
  EXPECT_EQ(run.account().lastclearstage, 0);
  EXPECT_FALSE(run.account().m_lastgooglelogin);
  EXPECT_TRUE(SaveDataUtility::Load(run.prefs(), SaveDataUtility::kSaveDataKey).has_value());
}

// A read that never answers ends after the games service's 30 s (test frames): a new
// profile, and nothing is uploaded over the copy that could not be read.
TEST(RecordLoad, CloudReadBusyPastItsLimitUploadsNothing) {
  DataDir dir;
  BootRun run(dir.path());
  run.games().never_answer = true;
  SaveData_Cloud cloud;
  cloud.level = 30;
  run.WriteCloud(cloud);
  const std::string before = run.CloudText();
  ASSERT_TRUE(run.Run("Start_gdpr", 60 * 40));
  EXPECT_GE(run.h.engine().time().realtime, GooglePlayMgr::kCloudTimeoutSeconds);
  EXPECT_EQ(run.account().lastclearstage, 0);
  run.h.Step(120);
  EXPECT_EQ(run.CloudText(), before);
}

// A record cut part-way: the cloud copy when it can be read, else the fields the record held;
// the player is told and the bytes are kept aside.
TEST(RecordLoad, DamagedRecordIsNotABlankProfile) {
  struct Case {
    const char* name;
    bool cloud;
    int level;
  } cases[] = {{"with a cloud copy", true, 7}, {"without one", false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir dir;
    BootRun run(dir.path());
    SaveData d;
    d.level = 40;
    d.jewelCounts = 555;
    run.StoreRecord(d);
    auto bytes = *run.prefs().GetBytes(SaveDataUtility::kSaveDataKey);
    bytes.resize(bytes.size() * 2 / 3);  // cut, the check value left as it was
    run.prefs().SetBytes(SaveDataUtility::kSaveDataKey, bytes);
    ASSERT_TRUE(run.prefs().Save());
    if (c.cloud) {
      SaveData_Cloud cloud;
      cloud.level = 7;
      run.WriteCloud(cloud);
    }
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.account().lastclearstage, c.level);
    if (!c.cloud) {
      EXPECT_EQ(run.account().m_myjewel, 555);
      EXPECT_TRUE(run.InLobby()) << run.scene();  // the player's own profile, not a first run
    }
    EXPECT_TRUE(AppContext::current()->notices().WasPosted(notice_keys::kRecordKeptAside));
    EXPECT_EQ(run.notices_answered, 1);  // told once
    EXPECT_FALSE(run.prefs()
                     .KeysWithPrefix(std::string(SaveDataUtility::kSaveDataKey) +
                                     record_store::kUnreadableSuffix)
                     .empty());
  }
}

TEST(RecordLoad, WithoutANetworkANewProfileWithoutCloudAttempt) {
  DataDir dir;
  BootRun run(dir.path(), Device{"en_US", "off"});
  SaveData_Cloud cloud;
  cloud.level = 30;
  run.WriteCloud(cloud);
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.account().lastclearstage, 0);
  EXPECT_EQ(run.scene(), "Game");
  EXPECT_EQ(GooglePlayMgr::Instance()->cloud_state(), GooglePlayMgr::CloudState::Unknown);
}

// Answers the games service owes and never gives end the boot's waits after their limit.
TEST(RecordLoad, SignInAnswersThatNeverComeEndAfterTheirLimit) {
  struct Case {
    const char* name;
    bool no_service;  // the manual sign-in is never answered
  } cases[] = {{"automatic sign-in unanswered", false}, {"manual sign-in unanswered", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir dir;
    BootRun run(dir.path());
    if (c.no_service) {
      zv::Node::DestroyImmediate(GooglePlayMgr::Instance()->node());
      GooglePlayMgr::Instance();  // one without a service
      ASSERT_TRUE(run.Run("Start_gdpr", 60 * 15));
    } else {
      run.account().m_TrygoogleloginEnd = false;  // the consent scene's sign-in never answers
      ASSERT_TRUE(run.Run("Start", 60 * 15));
    }
    EXPECT_GE(run.h.engine().time().realtime, StartManager::kSignInWait);
    EXPECT_EQ(run.scene(), "Game");  // a new profile
  }
}

}  // namespace
