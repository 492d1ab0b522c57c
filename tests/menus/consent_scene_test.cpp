// The consent scene: the advertising consent form once, the notification permission, the
// ranking flag, the back key, and answers given before the record is loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/global_variables.h"
#include "core/preference_keys.h"
#include "menus/setting_hooks.h"
#include "online/firebase_mgr.h"
#include "online/gdpr_manager.h"
#include "platform/services/trace_file.h"
#include "tests/menus/boot_fixture.h"

namespace {

using boot_test::BootRun;
using boot_test::DataDir;
using boot_test::Device;

void AskForm() {
  Admgr_UMP::Instance()->service()->settings().preset = "";
}

void WaitForAnalytics(BootRun& run) {
  for (int i = 0; i < 400 && !FirebaseMgr::Instance()->m_loadend; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.h.Step();
  }
}

// The last consent line analytics got: advertising storage granted or denied.
std::string AdStorageConsent(const DataDir& dir) {
  std::string last;
  for (const auto& line : zv::ReadJsonLines(dir.path() / "analytics.jsonl"))
    if (line.contains("consent")) last = line["consent"].value("ad_storage", "");
  return last;
}

TEST(ConsentScene, TheFormAsksOnceAndAnalyticsFollowsTheAnswer) {
  struct Case {
    const char* press;
    double seconds;
    const char* ad_storage;
    bool shown_long;
  } cases[] = {
      {zv::ConsentService::kDeclinePath, 3.0, "denied", true},
      {zv::ConsentService::kAcceptPath, 0.8, "granted", false},  // 0.8 s is not a shown form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    DataDir dir;
    {
      BootRun run(dir.path());
      AskForm();  // before any frame: the step starts with the first scene
      WaitForAnalytics(run);
      ASSERT_TRUE(run.h.Start("Start_gdpr"));
      auto& consent = *Admgr_UMP::Instance()->service();
      ASSERT_TRUE(run.h.WaitFor([&] { return consent.form_open(); }, 120));
      run.h.Step(60);
      EXPECT_EQ(run.scene(), "Start_gdpr");  // waits for the player
      run.clock().Advance(std::chrono::milliseconds(static_cast<int>(c.seconds * 1000)));
      ASSERT_TRUE(run.h.Press(c.press));
      ASSERT_TRUE(run.h.WaitFor([&] { return run.scene() == "Start"; }, 60));
      EXPECT_FALSE(consent.form_open());
      EXPECT_EQ(AdStorageConsent(dir), c.ad_storage);
      ASSERT_TRUE(run.LeaveBoot());
      // A new profile keeps what the form step measured.
      EXPECT_EQ(run.account().m_gdpr_agree_new, c.shown_long);
    }
    BootRun again(dir.path());
    AskForm();
    ASSERT_TRUE(again.h.Start("Start_gdpr"));
    ASSERT_TRUE(again.h.WaitFor([&] { return again.scene() == "Start"; }, 120));
    EXPECT_EQ(Admgr_UMP::Instance()->service()->forms_shown(), 0);
    // The settings offer the privacy options from now on; they show the form again.
    const SettingHooks& settings = CurrentSettingHooks();
    ASSERT_TRUE(settings.privacy_options_required && settings.privacy_options_required());
    settings.open_privacy_options();
    again.h.Step(2);
    EXPECT_TRUE(Admgr_UMP::Instance()->service()->form_open());
  }
}

// The player's own switch survives a start whatever the system answers about the permission.
TEST(ConsentScene, ThePermissionAnswerLeavesTheStoredSwitch) {
  struct Case {
    const char* answer;
    int stored_before;
    bool alarm_after;
  } cases[] = {{"grant", 0, false}, {"deny", 1, true}, {"none", 0, false}, {"none", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << " " << c.stored_before);
    DataDir dir;
    BootRun run(dir.path(), Device{"en_US", "on", c.answer});
    run.prefs().SetInt(pref_keys::kAlarmOn, c.stored_before);
    run.prefs().Save();
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(GlobalVariables::Instance()->IsAlarmOn(), c.alarm_after);
    EXPECT_EQ(run.prefs().GetInt(pref_keys::kAlarmOn, -1), c.alarm_after ? 1 : 0);
  }
}

TEST(ConsentScene, TheBackKeyQuitsWhileTheFormIsUp) {
  DataDir dir;
  BootRun run(dir.path());
  AskForm();
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  ASSERT_TRUE(run.h.WaitFor([] { return Admgr_UMP::Instance()->service()->form_open(); }, 120));
  run.h.engine().input().QueueBackKey();
  run.h.Step();
  EXPECT_TRUE(run.h.engine().quit_requested());
}

TEST(ConsentScene, AFreshInstallGetsItsFlagBeforeTheBootScene) {
  DataDir dir;
  BootRun run(dir.path(), Device{"en_ZZ"});
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  ASSERT_TRUE(run.h.WaitFor([&] { return run.scene() == "Start"; }, 120));
  EXPECT_EQ(run.account().RankingFlag, 255);
}

// Terms accepted in the consent scene, before the record exists, reach the loaded record
// instead of being overwritten by it, and nothing is saved before the load.
TEST(ConsentScene, TermsAcceptedBeforeTheLoadReachTheRecord) {
  DataDir dir;
  BootRun run(dir.path());
  SaveData d;
  d.level = 9;
  run.StoreRecord(d);
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  zv::Node* node = run.h.engine().scenes().active().Find("GDPR");
  ASSERT_NE(node, nullptr);
  node->GetComponent<GDPRManager>()->OnTermsDefault();
  auto stored = SaveDataUtility::Load(run.prefs(), SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_FALSE(stored->gdpr_agree);  // not saved over the unloaded record
  ASSERT_TRUE(run.LeaveBoot());
  EXPECT_EQ(run.account().lastclearstage, 9);
  EXPECT_TRUE(run.account().m_gdpr_agree);
  stored = SaveDataUtility::Load(run.prefs(), SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->gdpr_agree);
}

}  // namespace
