#pragma once
// A headless run with the service managers on their stand-ins, a clock the test moves, and
// "Elsewhere" (neither the lobby nor play) and "Title" as empty stages for the managers'
// scene rules.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "online/google_play_mgr.h"
#include "online/push_mgr.h"
#include "platform/os/clock.h"
#include "platform/os/os_services.h"
#include "platform/services/trace_file.h"
#include "tests/harness/harness.h"

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest()
      : harness_(Options()),
        clock_({}, 0),
        use_clock_(clock_),
        os_(zv::OsSettings{}, std::make_unique<zv::RecordingUrlOpener>()) {
    clock_.SetLocal({2026, 12, 26, 12, 0, 0, 0});
    // Each test starts its own managers on its own settings.
    for (zv::Component* made : std::initializer_list<zv::Component*>{
             AdMgr::InstanceOrNull(), GooglePlayMgr::InstanceOrNull(),
             FirebaseMgr::InstanceOrNull(), PushMgr::InstanceOrNull()})
      if (made != nullptr) zv::Node::DestroyImmediate(made->node());
    zv::OsServices::Install(&os_);
    auto& scenes = harness_.engine().scenes();
    for (const char* name : {"Elsewhere", "Title"})
      if (!scenes.Has(name)) scenes.Register(name, [](zv::Scene&) {});
    scenes.LoadNow("Elsewhere");
    CurrentAdMgrHooks() = {};
    account().MarkRecordReady();
  }

  ~ServicesTest() override {
    CurrentAdMgrHooks() = {};
    zv::OsServices::Install(nullptr);
  }

  static HarnessOptions Options() {
    HarnessOptions o;
    o.draw = false;
    return o;
  }

  Harness& h() { return harness_; }
  Account& account() { return *Account::Instance(); }
  std::filesystem::path data(const char* name) const { return harness_.data_dir() / name; }

  zv::AdServiceSettings AdSettings() const {
    zv::AdServiceSettings s;
    s.start_seconds = 0.05f;
    s.load_seconds = 0.1f;
    s.countdown_seconds = 0.5f;
    s.trace = data("ads.jsonl");
    return s;
  }

  // AdMgr started on the stand-in, with its first loads done.
  AdMgr& StartAds(zv::AdServiceSettings settings) {
    AdMgr& ads = *AdMgr::Instance();
    ads.Initialize(std::move(settings));
    h().WaitFor([&] { return ads.AdLoadEnd && !ads.m_is_reward_loading_1; }, 120);
    return ads;
  }
  AdMgr& StartAds() { return StartAds(AdSettings()); }

  // Steps frames until analytics has taken up its worker's answer (real time passes).
  bool WaitForAnalyticsAnswer(FirebaseMgr& f) {
    for (int i = 0; i < 2000; ++i) {
      if (f.m_loadend) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h().Step();
    }
    return false;
  }

  FirebaseMgr& StartAnalytics(bool used = true, bool available = true) {
    zv::AnalyticsSettings s;
    s.available = available;
    s.answer_after_ms = 1;
    s.trace = data("analytics.jsonl");
    FirebaseMgr& f = *FirebaseMgr::Instance();
    f.Initialize(used, s);
    return f;
  }

  // The event names of analytics.jsonl in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& line : zv::ReadJsonLines(data("analytics.jsonl")))
      if (line.contains("event")) names.push_back(line["event"].get<std::string>());
    return names;
  }

  // Lines of ads.jsonl with this step (and kind, when given).
  int AdSteps(const std::string& step, const std::string& kind = {}) const {
    int n = 0;
    for (const auto& line : zv::ReadJsonLines(data("ads.jsonl")))
      if (line.value("step", "") == step && (kind.empty() || line.value("kind", "") == kind)) ++n;
    return n;
  }

  // The node at `path` exists and is switched on.
  bool Shown(const std::string& path) const {
    zv::Node* n = harness_.Find(path);
    return n != nullptr && n->active_self();
  }

  void Seconds(float s) { h().Step(static_cast<int>(s * 60.0f) + 1); }

  Harness harness_;
  zv::ManualClock clock_;
  zv::ScopedClock use_clock_;
  zv::OsServices os_;
};
