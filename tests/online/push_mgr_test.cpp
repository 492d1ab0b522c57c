/*
 * Checks how PushMgr turns its delays into pending reminders, and how the notification service
 * turns a reminder into a system timer. SendPush_GetFreeBox replaces the pending series and notes
 * an id, a time and an on flag per slot in Account. Slots count from 1, the pending list from 0.
 * The last test hands the service its own command runner, which records the arguments and starts
 * no process.
 */
#include <gtest/gtest.h>

#include "platform/ui/localization.h"
#include "tests/online/services_fixture.h"

namespace {

class PushMgrTest : public ServicesTest {
 protected:
  PushMgr& Start(int api_level) {
    zv::OsSettings os;
    os.api_level = api_level;
    os_settings_ = std::make_unique<zv::OsServices>(os, std::make_unique<zv::RecordingUrlOpener>());
    // The API level has to be in place before the manager starts and schedules anything.
    zv::OsServices::Install(os_settings_.get());
    zv::NotificationSettings s;
    s.data_dir = h().data_dir();
    // Keeps these tests from setting timers in the user's session.
    s.system_timers = "off";
    PushMgr& p = *PushMgr::Instance();
    p.Initialize(s, "젠트로발레");
    GlobalVariables::Instance()->Initialize();
    return p;
  }
  // Install gets a plain pointer, so the fixture owns the object for the length of the test.
  std::unique_ptr<zv::OsServices> os_settings_;
};

TEST_F(PushMgrTest, ARescheduleFillsAllSlotsAndTheScheduleFile) {
  PushMgr& p = Start(35);
  p.SendPush_GetFreeBox(false);
  const auto pending = p.service()->Pending();
  ASSERT_EQ(pending.size(), 13u);
  EXPECT_TRUE(std::filesystem::exists(data("reminders.json")));
  for (int slot = 1; slot <= 13; ++slot) {
    EXPECT_TRUE(account().NotiPushOn(slot));
    // Slot 1 matches pending[0] and slot 13 matches pending[12].
    EXPECT_EQ(account().Noti(slot), pending[slot - 1].id);
    EXPECT_EQ(
        (account().NotiTime(slot).ticks() - DateTime::Now().ticks()) / DateTime::kTicksPerHour,
        PushMgr::kDelayHours[slot - 1]);
  }
  EXPECT_EQ(pending[0].title, "Zentrovalle");
  EXPECT_EQ(pending[0].text, zv::Localization::Get("pushmsg"));
  // A second reschedule replaces the series.
  p.SendPush_GetFreeBox(false);
  // Still 13, not 26: the old series is cancelled before the new one is added.
  EXPECT_EQ(p.service()->Pending().size(), 13u);
}

TEST_F(PushMgrTest, OffCancelsEverythingAndKeepsTheSlots) {
  PushMgr& p = Start(35);
  p.SendPush_GetFreeBox(false);
  const int first_id = account().Noti(1);
  GlobalVariables::Instance()->AlarmOff();
  // With the alarm off, the same call only cancels. The slots keep their last values, so an id
  // found there need not be pending.
  p.SendPush_GetFreeBox(false);
  EXPECT_TRUE(p.service()->Pending().empty());
  EXPECT_TRUE(account().NotiPushOn(1));
  EXPECT_EQ(account().Noti(1), first_id);
}

TEST_F(PushMgrTest, ApiLevel18SchedulesTheFirstSlotOnly) {
  // Marker values tell a slot that was left alone from one that was written again.
  account().NotiPushOn(5) = false;
  account().Noti(5) = 77;
  PushMgr& p = Start(18);
  p.SendPush_GetFreeBox(false);
  EXPECT_EQ(p.service()->Pending().size(), 1u);
  EXPECT_TRUE(account().NotiPushOn(1));
  EXPECT_FALSE(account().NotiPushOn(5));
  EXPECT_EQ(account().Noti(5), 77);
}

TEST_F(PushMgrTest, TheKoreanInterfaceGetsTheKoreanTitle) {
  // Set before scheduling, because a reminder carries the title it was scheduled with.
  ASSERT_TRUE(zv::Localization::SetLanguage("KR"));
  PushMgr& p = Start(35);
  p.SendPush_GetFreeBox(false);
  EXPECT_EQ(p.service()->Pending()[0].title, "젠트로발레");
  // The language is shared by the whole process, so it is put back for later tests.
  zv::Localization::SetLanguage("US");
}

TEST(NotificationTimers, EachReminderIsAUserTimerStartedWithAnArgumentVector) {
  const auto dir = std::filesystem::temp_directory_path() / "zv_timers_test";
  std::filesystem::remove_all(dir);
  std::vector<std::vector<std::string>> commands;
  zv::NotificationSettings s;
  s.data_dir = dir;
  s.system_timers = "on";
  zv::NotificationService service(s, [&](const std::vector<std::string>& argv) {
    commands.push_back(argv);
    return 0;
  });
  // Shell syntax in the text and an option-like title. As separate arguments both arrive whole; in
  // a joined command line a shell would expand the text.
  const std::string hostile = "$(rm -rf ~); `x` --help";
  const int id = service.Schedule(std::chrono::hours(24), "-t", hostile);
  ASSERT_EQ(commands.size(), 1u);
  const auto& run = commands[0];
  EXPECT_EQ(run[0], "systemd-run");
  EXPECT_NE(std::find(run.begin(), run.end(), "--unit=zentrovalle-reminder-" + std::to_string(id)),
            run.end());
  // 24 hours times 3600 seconds is 86400.
  EXPECT_NE(std::find(run.begin(), run.end(), "--on-active=86400s"), run.end());
  // notify-send gets the texts after "--", whole, as its last two arguments.
  ASSERT_GE(run.size(), 3u);
  EXPECT_EQ(run[run.size() - 3], "--");
  EXPECT_EQ(run[run.size() - 2], "-t");
  EXPECT_EQ(run.back(), hostile);
  service.CancelAll();
  ASSERT_EQ(commands.size(), 2u);
  // The stop command rebuilds the unit name from the id, so it has to match the name used when
  // scheduling.
  EXPECT_EQ(commands[1],
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop",
                                      "zentrovalle-reminder-" + std::to_string(id) + ".timer"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
