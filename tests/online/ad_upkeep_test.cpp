/*
 * Checks the housekeeping AdMgr does frame by frame beside the adverts: counting rewards,
 * cancelling reminders, starting a new day, adding up play time and logging an unfinished stage.
 * Cases write straight into account(), let frames run with h().Step() and read the fields back,
 * without loading an advert. Clock and frames are driven apart: clock_ moves the time of day,
 * while play time grows with the frames stepped. AdMgr::Instance() has to be called before those
 * steps, so that the manager takes part in them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/online/services_fixture.h"

namespace {

class AdUpkeepTest : public ServicesTest {};

TEST_F(AdUpkeepTest, TheTwentiethRewardLogsItsMilestoneOnce) {
  FirebaseMgr& analytics = StartAnalytics();
  ASSERT_TRUE(WaitForAnalyticsAnswer(analytics));
  AdMgr& ads = *AdMgr::Instance();
  account().RewardAD_Count = 18;
  for (int i = 0; i < 3; ++i) {
    // One reward is raised before each frame, so the count passes 19, 20 and 21 and crosses the
    // milestone in the middle.
    ads.Success_RewardAd = true;
    h().Step();
  }
  EXPECT_EQ(account().RewardAD_Count, 21);
  EXPECT_EQ(account().useRewardCounter, 3);
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Ads_Reward_20"), 1);
}

TEST_F(AdUpkeepTest, RemindersCloseToFiringAreCancelled) {
  zv::NotificationSettings settings;
  settings.data_dir = h().data_dir();
  settings.system_timers = "off";
  PushMgr::Instance()->Initialize(settings, "");
  AdMgr::Instance();
  zv::NotificationService& service = *PushMgr::Instance()->service();
  const int soon = service.Schedule(std::chrono::seconds(9), "t", "x");
  const int later = service.Schedule(std::chrono::seconds(11), "t", "x");
  account().NotiPushOn(1) = true;
  // The id in Noti is the link to the service's entry: cancelling has to clear the flag and also
  // remove that pending notification.
  account().Noti(1) = soon;
  account().NotiTime(1) = DateTime::Now().AddSeconds(9);
  account().NotiPushOn(2) = true;
  account().Noti(2) = later;
  account().NotiTime(2) = DateTime::Now().AddSeconds(11);
  h().Step();
  EXPECT_FALSE(account().NotiPushOn(1));
  EXPECT_TRUE(account().NotiPushOn(2));
  ASSERT_EQ(service.Pending().size(), 1u);
  EXPECT_EQ(service.Pending()[0].id, later);
  clock_.Advance(std::chrono::seconds(2));
  h().Step();
  EXPECT_FALSE(account().NotiPushOn(2));
  EXPECT_TRUE(service.Pending().empty());
}

TEST_F(AdUpkeepTest, AReminderIsCancelledInTheFrameItComesWithinTenSeconds) {
  AdMgr::Instance();
  clock_.Advance(std::chrono::milliseconds(400));  // the checks do not wait for a whole second
  // Frames do not move this clock, so the manager sees exactly this time and a reminder can sit
  // right on the limit: at ten seconds it is kept, one tick of 100 ns less cancels it.
  const DateTime now = DateTime::Now();
  const struct {
    int slot;
    int64_t due_in_ticks;
    bool kept;
  } cases[] = {
      {3, 10 * DateTime::kTicksPerSecond, true},
      {4, 10 * DateTime::kTicksPerSecond - 1, false},
      {5, -DateTime::kTicksPerDay, false},  // passed while the game was not running
  };
  for (const auto& c : cases) {
    account().NotiPushOn(c.slot) = true;
    account().NotiTime(c.slot) = now.AddTicks(c.due_in_ticks);
  }
  h().Step();
  for (const auto& c : cases) EXPECT_EQ(account().NotiPushOn(c.slot), c.kept) << c.slot;
  // Set between two frames, by a load or a restore: seen by the next frame.
  account().NotiPushOn(6) = true;
  account().NotiTime(6) = now.AddSeconds(5);
  clock_.Advance(std::chrono::nanoseconds(100));  // one tick: slot 3 is now due
  h().Step();
  EXPECT_FALSE(account().NotiPushOn(3));
  EXPECT_FALSE(account().NotiPushOn(6));
}

TEST_F(AdUpkeepTest, MidnightStartsANewDayInTheLobbyButNotInTheBoot) {
  GlobalVariables& globals = *GlobalVariables::Instance();
  globals.Initialize();
  clock_.SetLocal({2026, 12, 26, 23, 59, 50, 0});
  globals.SetAttendance(DateTime::Now());
  std::vector<std::string> refreshed;
  CurrentAdMgrHooks().refresh_missions = [&](const std::string& scene) {
    refreshed.push_back(scene);
  };
  AdMgr::Instance();
  // With this mark set, the first day change would only clear it and leave the counters.
  account().m_firstAttendance = false;
  account().Achievement_Daily_StageStart_Count = 3;
  const int attendance = globals.GetAttendanceCount();

  // 23:59:50 plus 20 s is 00:00:10 on the next day. The boot leaves the change pending, and the
  // first frames in Title carry it out.
  clock_.Advance(std::chrono::seconds(20));  // past midnight, still in the boot
  h().Step(3);
  EXPECT_EQ(account().Achievement_Daily_StageStart_Count, 3);
  h().engine().scenes().Load("Title");
  h().Step(2);
  EXPECT_EQ(account().Achievement_Daily_StageStart_Count, 0);
  EXPECT_EQ(globals.GetAttendanceCount(), attendance + 1);
  EXPECT_EQ(refreshed, std::vector<std::string>{"Title"});
  h().Step(5);
  EXPECT_EQ(globals.GetAttendanceCount(), attendance + 1);
}

TEST_F(AdUpkeepTest, ANewProfilesFirstDayChangeOnlyClearsItsMark) {
  GlobalVariables& globals = *GlobalVariables::Instance();
  globals.Initialize();
  h().engine().scenes().LoadNow("Title");
  AdMgr::Instance();
  account().m_firstAttendance = true;
  account().Achievement_Daily_WatchAD_Count = 2;
  const int attendance = globals.GetAttendanceCount();
  // No attendance is recorded here, so a day change is due at once. The first frame spends it on
  // the mark; the next one finds it still due and resets the counters.
  h().Step();
  EXPECT_FALSE(account().m_firstAttendance);
  EXPECT_EQ(account().Achievement_Daily_WatchAD_Count, 2);
  h().Step();
  EXPECT_EQ(account().Achievement_Daily_WatchAD_Count, 0);
  EXPECT_EQ(globals.GetAttendanceCount(), attendance + 1);
}

TEST_F(AdUpkeepTest, PlayTimeKeepsCountingPastWhereAFloatWouldStop) {
  AdMgr::Instance();
  account().m_playtime_checkstart = true;
  // Floats near 600000 are 1/16 apart, and 1/60 is under half of that, so adding it directly would
  // round back to the same value in each frame. The sum has to be kept finer than this field.
  account().m_playtime = 600000.0f;  // about 167 hours: 1/60 s is below the float's step
  h().Step(600);                     // ten seconds of play
  EXPECT_NEAR(account().m_playtime, 600010.0f, 0.1f);
  account().m_playtime_checkstart = false;
  h().Step(60);
  EXPECT_NEAR(account().m_playtime, 600010.0f, 0.1f);
}

TEST_F(AdUpkeepTest, AnUnfinishedStageFoundBeforeAnalyticsIsReadyIsLoggedOnceWhenItIs) {
  Save_Stage stage;
  stage.stagenum = 42;
  ASSERT_TRUE(SaveDataUtility::Save_Stage("SaveData_Stage", &stage));
  AdMgr::Instance()->LoadData_stage();
  h().Step(2);
  EXPECT_TRUE(account().m_loadstage_success);
  ASSERT_TRUE(account().m_loadstage_data.has_value());
  EXPECT_EQ(account().m_loadstage_data->stagenum, 42);
  // The flag marks the event as still owed. Later frames send it once analytics is ready, and the
  // exact list below shows that three frames send it a single time.
  EXPECT_TRUE(account().m_firebase_loadstageend_write);
  FirebaseMgr& analytics = StartAnalytics();
  ASSERT_TRUE(WaitForAnalyticsAnswer(analytics));
  h().Step(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ci_logo", "lobbycontinue_ad_loadend"}));
}

}  // namespace
