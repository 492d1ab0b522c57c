// The boot scene's flow: the intro, the terms window where it applies, the way out, and the
// first run against the second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/firebase_mgr.h"
#include "platform/services/trace_file.h"
#include "platform/ui/scroll_bar.h"
#include "tests/menus/boot_fixture.h"
#include "tests/peers/http_test_server.h"

namespace {

using boot_test::BootRun;
using boot_test::DataDir;
using boot_test::Device;

// Waits (real time) until analytics answered, so the boot's events are written.
void WaitForAnalytics(BootRun& run) {
  for (int i = 0; i < 400 && !FirebaseMgr::Instance()->m_loadend; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.h.Step();
  }
}

std::vector<std::string> Events(const DataDir& dir) {
  std::vector<std::string> names;
  for (const auto& line : zv::ReadJsonLines(dir.path() / "analytics.jsonl"))
    names.push_back(line.value("event", ""));
  return names;
}

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Language Korean or not, consent stored or not: where the scene waits and when it leaves.
TEST(BootScene, TermsWindowOnlyForKoreanWithoutStoredConsent) {
  struct Case {
    const char* locale;
    bool stored;
    bool waits_for_terms;
  } cases[] = {
      {"ko_KR", false, true},
      {"ko_KR", true, false},
      {"en_US", false, false},
      {"en_US", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << (c.stored ? " stored" : " not stored"));
    DataDir dir;
    BootRun run(dir.path(), Device{c.locale});
    if (c.stored) run.account().IsOnPrivacy(1);
    ASSERT_TRUE(run.h.Start("Start_gdpr"));
    ASSERT_TRUE(run.h.WaitFor([&] { return run.boot() != nullptr; }, 120));
    StartManager& boot = *run.boot();
    ASSERT_TRUE(run.h.WaitFor([&] { return boot.m_ci_loadstate >= 3; }, 900));
    zv::Node* terms = run.h.Find(StartManager::kTermsPath);
    ASSERT_NE(terms, nullptr);
    if (c.waits_for_terms) {
      EXPECT_EQ(boot.m_ci_loadstate, 3);
      EXPECT_TRUE(terms->active_self());
      run.h.Step(300);
      EXPECT_EQ(run.scene(), "Start");  // no time limit on the player's consent
      EXPECT_EQ(run.account().IsOnPrivacy(), 0);
      ASSERT_TRUE(run.h.Press(StartManager::kTermsBoxPath));
      ASSERT_TRUE(run.h.Press(StartManager::kPrivacyBoxPath));
    } else {
      EXPECT_FALSE(terms->active_self());
    }
    ASSERT_EQ(boot.m_ci_loadstate, 4);
    EXPECT_EQ(run.account().IsOnPrivacy(), 1);
    // The cover is up at once and the scene leaves 0.3 s later.
    EXPECT_TRUE(run.h.Find(StartManager::kEndCoverPath)->active_self());
    int frames = 0;
    while (run.scene() == "Start" && frames < 60) {
      run.h.Step();
      ++frames;
    }
    EXPECT_GE(frames, 17);  // 0.3 s counted from the frame the cover came up
    EXPECT_LE(frames, 19);
  }
}

TEST(BootScene, TermsNeedBothBoxesAndLogEachTick) {
  DataDir dir;
  BootRun run(dir.path(), Device{"ko_KR"});
  WaitForAnalytics(run);
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  ASSERT_TRUE(run.h.WaitFor([&] { return run.boot() && run.boot()->m_ci_loadstate == 3; }, 900));
  StartManager& boot = *run.boot();
  zv::Node* check =
      run.h.Find(std::string(StartManager::kTermsBoxPath) + "/" + StartManager::kCheckMark);
  ASSERT_NE(check, nullptr);

  ASSERT_TRUE(run.h.Press(StartManager::kTermsOkPath));  // OK alone does nothing
  ASSERT_TRUE(run.h.Press(StartManager::kTermsBoxPath));
  EXPECT_TRUE(check->active_self());
  ASSERT_TRUE(run.h.Press(StartManager::kTermsOkPath));  // terms only: still not recorded
  EXPECT_EQ(boot.m_ci_loadstate, 3);
  ASSERT_TRUE(run.h.Press(StartManager::kTermsBoxPath));
  EXPECT_FALSE(check->active_self());
  ASSERT_TRUE(run.h.Press(StartManager::kTermsBoxPath));
  EXPECT_EQ(run.account().IsOnPrivacy(), 0);

  // The links open the Korean pages and leave the window up.
  ASSERT_TRUE(run.h.Press(StartManager::kServiceLinkPath));
  ASSERT_TRUE(run.h.Press(StartManager::kPolicyLinkPath));
  EXPECT_EQ(run.urls().opened,
            (std::vector<std::string>{"https://zentrovalle.example.org/?detail=sko",
                                      "https://zentrovalle.example.org/?detail=pko"}));
  EXPECT_EQ(boot.m_ci_loadstate, 3);

  // The scroll bars move their thumbs from -30 to -320.
  auto* bar = run.h.Find(StartManager::kTermScrollPath)->GetComponent<zv::ScrollBar>();
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(
      run.h.Find(std::string(StartManager::kTermScrollPath) + "/Thumb")->local_position().y,
      -175.0f);
  for (auto [v, y] : {std::pair{-1.0f, -30.0f},
                      {0.0f, -30.0f},
                      {0.25f, -102.5f},
                      {1.0f, -320.0f},
                      {2.0f, -320.0f}})
    EXPECT_FLOAT_EQ(StartManager::ThumbY(v), y) << v;

  ASSERT_TRUE(run.h.Press(StartManager::kPrivacyBoxPath));
  EXPECT_EQ(run.account().IsOnPrivacy(), 1);
  EXPECT_EQ(boot.m_ci_loadstate, 4);
  const auto events = Events(dir);
  EXPECT_EQ(Count(events, "ci_terms_service"), 3);
  EXPECT_EQ(Count(events, "ci_terms_privacy"), 1);
  EXPECT_EQ(Count(events, "ci_terms_end"), 1);
  EXPECT_EQ(Count(events, "terms"), 0);
}

// The first run goes through the whole road into stage 1; the next start, once the record
// was saved again, reaches the lobby without reading the cloud, in the stored language.
TEST(BootScene, FirstRunPlaysStageOneAndTheNextStartEndsInTheLobby) {
  DataDir dir;
  {
    BootRun run(dir.path(), Device{"ja_JP"});
    WaitForAnalytics(run);
    ASSERT_TRUE(run.Run("First"));
    EXPECT_EQ(run.scene(), "Game");
    EXPECT_EQ(run.account().select_stagenum, 1);
    EXPECT_EQ(run.account()._gamemode, 0);
    EXPECT_FALSE(run.account().m_firstAttendance);
    EXPECT_EQ(run.account().m_LastLanguage, "JP");
    EXPECT_EQ(run.account().m_Language_device, "JP");
    EXPECT_EQ(Count(Events(dir), "stage_a_0001_start"), 1);
    EXPECT_FALSE(run.account().Filter_US.empty());  // the nickname filters came with the boot
    SaveDataUtility::Save();                        // as play does
  }
  {
    BootRun run(dir.path(), Device{"de_DE"});
    ASSERT_TRUE(run.Run("First"));
    EXPECT_TRUE(run.InLobby()) << run.scene();
    EXPECT_EQ(zv::Localization::language(), "JP");  // the stored language wins
    EXPECT_EQ(run.account().m_Language_device, "JP");
    EXPECT_EQ(GooglePlayMgr::Instance()->cloud_state(), GooglePlayMgr::CloudState::Unknown);
  }
}

// The customer-service server gives the id once; a later boot has it and asks nothing.
TEST(BootScene, TheCustomerServiceIdIsAskedForOnlyWhileThereIsNone) {
  DataDir dir;
  http_peer::Server server;
  ASSERT_TRUE(server.Start());
  server.Push(http_peer::Answer(200, R"({"result":0,"csName":"CS-77"})"));
  for (const char* run_name : {"first", "second"}) {
    SCOPED_TRACE(run_name);
    BootRun run(dir.path());
    std::string error;
    ASSERT_TRUE(run.h.config().SetFromText("cs_server", "http://" + server.Address(), error));
    ASSERT_TRUE(run.Run("First"));
    EXPECT_EQ(run.account().m_userid, "CS-77");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/request/csNameCreate");
  }
}

TEST(BootScene, AttNoticeHoldsTheIntroUntilItsButton) {
  DataDir dir;
  BootRun run(dir.path());
  ASSERT_TRUE(run.h.Start("Start_gdpr"));
  ASSERT_TRUE(run.h.WaitFor([&] { return run.boot() != nullptr; }, 120));
  // The scene setting, as a platform's template would have it.
  StartManager& boot = *run.boot();
  boot.isshow_iosATT = true;
  boot.Start();
  run.h.Step(120);
  EXPECT_EQ(boot.m_ci_loadstate, 0);
  EXPECT_TRUE(run.h.Find(StartManager::kAttPath)->active_self());
  ASSERT_TRUE(run.h.Press(StartManager::kAttButtonPath));
  EXPECT_FALSE(run.h.Find(StartManager::kAttPath)->active_self());
  ASSERT_TRUE(run.h.WaitFor([&] { return run.scene() != "Start"; }, 900));
}

}  // namespace
