#pragma once
// A play scene for the stage-end, item and leaving tests: the real scene, started through the
// interim launcher, with the help and shop openers replaced by counters and the carat set by
// hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "core/account.h"
#include "core/panel.h"
#include "platform/engine/engine.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "play/interim_launcher.h"
#include "play/play_hooks.h"
#include "play/play_registration.h"
#include "play/play_screens.h"
#include "play/reward_ad.h"
#include "tests/play/pause_menu_press.h"
#include "tests/play/play_driver.h"
#include "tests/play/stage_end_play.h"

class StageEndTest : public ::testing::Test {
 protected:
  static HarnessOptions LogicOnly() {
    HarnessOptions o;
    o.draw = false;
    return o;
  }
  StageEndTest() : h_(LogicOnly()), d_(h_) {
    CurrentPlayScreens().open_shop = [this](Panel*, int tab, PanelCallback done) -> Panel* {
      ++shop_opens_;
      shop_tab_ = tab;
      shop_done_ = std::move(done);
      return ShopStandIn();
    };
    CurrentPlayScreens().open_help = nullptr;
    // What play reports to analytics, kept here (the service drops events until it is ready).
    CurrentPlayHooks().log_event = [this](std::string_view event, std::string_view param,
                                          std::string_view value) {
      nlohmann::json line = {{"event", std::string(event)}};
      if (!param.empty()) line["params"] = {{std::string(param), std::string(value)}};
      analytics_.push_back(line.dump());
    };
    CurrentPlayHooks().log_stage_milestone = [this](std::string_view event) {
      milestones_.emplace_back(event);
    };
  }
  ~StageEndTest() override {
    CurrentPlayScreens() = {};
    CurrentPlayHooks() = {};
    PlayRewardAd::Hook() = nullptr;
  }

  // Prepares the run as the boot scene does and enters the play scene; waits until the
  // controller can aim.
  void Start(int stage, int mode = 0, uint64_t seed = 7) {
    EnterPlay(stage, mode, seed);
    ASSERT_NE(d_.game(), nullptr);
    ASSERT_TRUE(d_.WaitUntilCanAim());
  }
  void EnterPlay(int stage, int mode = 0, uint64_t seed = 7) {
    EnterPlayScene(h_, stage, mode, seed);
  }
  Game& game() { return *d_.game(); }
  Account& account() { return *Account::Instance(); }
  void Step(int frames = 1) { h_.Step(frames); }
  void StepSeconds(float s) { h_.Step(static_cast<int>(s * 60.0f + 0.5f)); }
  bool WaitFor(const std::function<bool()>& done, int frames = 600) {
    return h_.WaitFor(done, frames);
  }
  std::string Carat() const { return Game::instance->m_my_carat->text; }

  // Steps until the scene that `old` belongs to is replaced; returns the new scene's name.
  std::string WaitForSceneChange(Game* old, int frames = 600) {
    const zv::Ref<Game> alive(old);
    for (int i = 0; i < frames; ++i) {
      h_.Step();
      if (!alive) return h_.engine().scenes().active_name();
    }
    return "";
  }

  // Analytics events play reported, one JSON text each.
  const std::vector<std::string>& AnalyticsLines() const { return analytics_; }
  bool Logged(const std::string& fragment) const {
    for (const std::string& l : AnalyticsLines())
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  Panel* ShopStandIn() {
    if (!shop_panel_) {
      zv::Node* n = h_.engine().scenes().active().CreateRoot("ShopStandIn");
      shop_panel_ = n->AddComponent<Panel>();
    }
    return shop_panel_.get();
  }

  Harness h_;
  PlayDriver d_;
  std::vector<std::string> analytics_;
  std::vector<std::string> milestones_;  // handed to the analytics manager's milestone rule
  int shop_opens_ = 0;
  int shop_tab_ = 0;
  PanelCallback shop_done_;
  zv::Ref<Panel> shop_panel_;
};
