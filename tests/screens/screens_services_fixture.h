#pragma once
// The core test scene with the advertisement manager on its stand-in (short loads and a short
// countdown) and analytics writing its trace, for screens that offer videos and log events.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/account.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/services/trace_file.h"
#include "tests/core/core_ui_fixture.h"

class ScreensServicesTest : public CoreUiTest {
 protected:
  explicit ScreensServicesTest(bool draw = false) : CoreUiTest(draw) {}

  void SetUp() override {
    CoreUiTest::SetUp();
    for (zv::Component* made : std::initializer_list<zv::Component*>{AdMgr::InstanceOrNull(),
                                                                     FirebaseMgr::InstanceOrNull()})
      if (made != nullptr) zv::Node::DestroyImmediate(made->node());
    CurrentAdMgrHooks() = {};
    account().MarkRecordReady();
  }
  void TearDown() override { CurrentAdMgrHooks() = {}; }

  Account& account() { return *Account::Instance(); }

  // Starts advertising; with `loaded` it waits for a rewarded video and a rewarded
  // interstitial, else every load fails.
  AdMgr& StartAds(bool loaded = true) {
    zv::AdServiceSettings s;
    s.start_seconds = 0.02f;
    s.load_seconds = 0.05f;
    s.countdown_seconds = 0.3f;
    s.fail_loads = !loaded;
    s.trace = h.data_dir() / "ads.jsonl";
    AdMgr& ads = *AdMgr::Instance();
    ads.Initialize(s);
    h.WaitFor([&] { return ads.AdLoadEnd; }, 120);
    if (loaded)
      h.WaitFor([&] { return ads.CheckRewardAD() && ads.Check_rewardedInterstitialAd(); }, 120);
    else
      h.Step(10);
    return ads;
  }

  void StartAnalytics() {
    zv::AnalyticsSettings s;
    s.available = true;
    s.answer_after_ms = 0;
    s.trace = h.data_dir() / "analytics.jsonl";
    FirebaseMgr& f = *FirebaseMgr::Instance();
    f.Initialize(true, s);
    // The answer comes from a worker thread: let it arrive.
    for (int i = 0; i < 2000 && !f.m_loadend; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h.Step();
    }
    ASSERT_TRUE(f.m_loadend);
  }

  // Event names in the analytics trace, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& line : zv::ReadJsonLines(h.data_dir() / "analytics.jsonl"))
      if (line.contains("event")) names.push_back(line["event"].get<std::string>());
    return names;
  }

  void Seconds(float s) { h.Step(static_cast<int>(s * 60.0f) + 1); }
};
