/*
 * Checks which GlobalVariables values reach the preference store and how they come back. A test
 * changes an instance, then asks Restarted() for a second one that knows only what was stored.
 * Initialize has to run first on every instance, since it loads the values and lets the alarm
 * switch take effect.
 */
#include "core/global_variables.h"
#include "core/global_define.h"
#include "core/preference_keys.h"
#include "core_fixture.h"

namespace {

class GlobalVariablesTest : public CoreTest {
 protected:
  // A new run: the store reopened and a fresh instance loading it.
  std::unique_ptr<GlobalVariables> Restarted() {
    // Opening the store again means the values come from what was saved, not from the old store
    // object.
    OpenStore();
    auto g = std::make_unique<GlobalVariables>();
    g->Initialize();
    return g;
  }
};

DateTime At(int y, int mo, int d, int h, int mi) {
  return *DateTime::FromParts(y, mo, d, h, mi);
}

TEST_F(GlobalVariablesTest, FirstPlayIsSeenOnce) {
  GlobalVariables first;
  first.Initialize();
  EXPECT_TRUE(first.IsFirstPlay());
  EXPECT_TRUE(first.IsInitialized());
  // The fallback of 1 differs from the expected 0, so a missing key would fail the check.
  EXPECT_EQ(prefs().GetInt("FirstPlay", 1), 0);
  EXPECT_FALSE(Restarted()->IsFirstPlay());
}

TEST_F(GlobalVariablesTest, AttendanceCountsOncePerCalendarDay) {
  GlobalVariables g;
  g.Initialize();
  // Only asks: the count is still 1 after the SetAttendance that follows.
  EXPECT_TRUE(g.CheckAttendance(At(2024, 1, 1, 0, 0)));
  // Calendar days matter, not hours passed: 30 seconds later is still the same day, while two
  // minutes later, at 00:01, is a new one.
  EXPECT_TRUE(g.SetAttendance(At(2024, 3, 9, 23, 59)));
  EXPECT_FALSE(g.SetAttendance(At(2024, 3, 9, 23, 59).AddSeconds(30)));
  EXPECT_EQ(g.GetAttendanceCount(), 1);
  EXPECT_TRUE(g.SetAttendance(At(2024, 3, 10, 0, 1)));
  EXPECT_FALSE(g.SetAttendance(At(2024, 3, 8, 12, 0)));  // an earlier day
  EXPECT_EQ(g.GetAttendanceCount(), 2);

  auto again = Restarted();
  EXPECT_EQ(again->GetAttendanceCount(), 2);
  EXPECT_EQ(again->GetLastAttendanceDate(), At(2024, 3, 10, 0, 1));
  // The kind is stored along with the ticks, so a local date does not come back as unspecified.
  EXPECT_EQ(again->GetLastAttendanceDate().kind(), DateTime::Kind::Local);
}

TEST_F(GlobalVariablesTest, NextBonusOnlyMovesForward) {
  GlobalVariables g;
  g.Initialize();
  EXPECT_TRUE(g.CheckNextBonus(At(2024, 1, 1, 0, 0)));
  EXPECT_TRUE(g.SetNextBonus(At(2024, 5, 2, 10, 0)));
  // The same moment is refused as well; the next bonus must be strictly later.
  EXPECT_FALSE(g.SetNextBonus(At(2024, 5, 2, 10, 0)));
  EXPECT_FALSE(g.CheckNextBonus(At(2024, 5, 1, 10, 0)));
  EXPECT_EQ(Restarted()->GetNextBonusDate(), At(2024, 5, 2, 10, 0));
}

TEST_F(GlobalVariablesTest, AlarmSwitchNeedsInitialize) {
  prefs().SetInt("AlarmOn", 0);
  prefs().Save();
  GlobalVariables g;
  // Reports on until Initialize has read the stored 0.
  EXPECT_TRUE(g.IsAlarmOn());
  g.AlarmOff();
  // The fallback 9 would reveal a missing key, which a plain 0 could not.
  EXPECT_EQ(prefs().GetInt("AlarmOn", 9), 0);  // unchanged: before Initialize nothing happens
  g.AlarmOn();
  // Without the guard this call would have stored 1.
  EXPECT_EQ(prefs().GetInt("AlarmOn", 9), 0);
  g.Initialize();
  EXPECT_FALSE(g.IsAlarmOn());
  g.AlarmOn();
  EXPECT_EQ(prefs().GetInt("AlarmOn", 9), 1);
}

TEST_F(GlobalVariablesTest, CoinsAndFlagsPersist) {
  GlobalVariables g;
  g.Initialize();
  g.IncreaseCumulativeCoin(5);
  g.IncreaseCumulativeCoin(5);
  // Each increase goes to the store directly, with no separate save call in the test.
  EXPECT_EQ(prefs().GetInt("CumulativeCoin"), 10);
  g.SetFacebookLoginRewardStatus(true);
  g.SetLastVideoAdsPlayTime(At(2024, 4, 1, 12, 30));
  auto again = Restarted();
  EXPECT_EQ(again->cumulativeCoin, 10);
  EXPECT_TRUE(again->HasReceivedFacebookLoginReward());
  EXPECT_EQ(again->GetLastVideoAdsPlayTime(), At(2024, 4, 1, 12, 30));
}

TEST_F(GlobalVariablesTest, DamagedValuesDoNotStopInitialize) {
  prefs().SetString("LastVideoAdsPlayTime", "yesterday-ish");
  // Not a valid binary date, so loading falls back to the default DateTime.
  prefs().SetInt64("LastAttendanceDate", -1);
  prefs().SetString("AttendanceCount", "three");  // wrong type
  prefs().Save();
  GlobalVariables g;
  // Each damaged value falls back by itself, and the instance still ends up initialized.
  g.Initialize();
  EXPECT_EQ(g.GetLastVideoAdsPlayTime(), DateTime());
  EXPECT_EQ(g.GetLastAttendanceDate(), DateTime());
  EXPECT_EQ(g.GetAttendanceCount(), 0);
  EXPECT_TRUE(g.IsInitialized());
}

TEST_F(GlobalVariablesTest, KeyTableAndLinks) {
  // A new preference key needs this count raised and an owner named for it.
  EXPECT_EQ(pref_keys::kAll.size(), 17u);
  for (const auto& k : pref_keys::kAll) EXPECT_FALSE(k.owner.empty()) << k.key;
  EXPECT_FALSE(GlobalDefine::APP_STORE_URL.empty());
  EXPECT_FALSE(GlobalDefine::APP_STORE_DEVELOP_URL.empty());
}

}  // namespace
