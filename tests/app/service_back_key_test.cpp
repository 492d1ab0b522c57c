// The back key from the window while a phone service's own screen is up: that screen takes it
// and the game's screens beneath never see it.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window_events.h"
#include "core/account.h"
#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/google_play_mgr.h"
#include "platform/ui/localization.h"
#include "tests/harness/harness.h"

namespace {

class ServiceBackKey : public ::testing::Test {
 protected:
  ServiceBackKey() {
    auto& scenes = h.engine().scenes();
    if (!scenes.Has("Elsewhere")) scenes.Register("Elsewhere", [](zv::Scene&) {});
    EXPECT_TRUE(h.Start("Elsewhere"));
    Account::Instance()->MarkRecordReady();
    // Each test starts the service it shows on settings of its own.
    for (zv::Component* made : std::initializer_list<zv::Component*>{
             AdMgr::InstanceOrNull(), Admgr_UMP::InstanceOrNull(), GooglePlayMgr::InstanceOrNull()})
      if (made != nullptr) zv::Node::DestroyImmediate(made->node());
    CurrentAdMgrHooks() = {};
    h.Step();
  }
  ~ServiceBackKey() override { CurrentAdMgrHooks() = {}; }
  // Esc as the window sends it, then one frame: whether the game saw a back key.
  bool EscReachesTheGame() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    DeliverSdlEvent(e, h.engine(), *h.renderer());
    h.Step();
    return h.engine().input().back_pressed();
  }
  Harness h;
};

TEST_F(ServiceBackKey, TheGamesListClosesAndTheGameSeesNothing) {
  zv::GamesServiceSettings games;
  games.data_dir = h.data_dir();
  GooglePlayMgr::Instance()->Initialize(games);
  zv::GamesService& service = *GooglePlayMgr::Instance()->service();
  service.ShowAchievementsUI();
  ASSERT_TRUE(service.panel_open());
  EXPECT_FALSE(EscReachesTheGame());
  EXPECT_FALSE(service.panel_open());
  EXPECT_TRUE(EscReachesTheGame());  // with the list gone the key is the game's again
}

TEST_F(ServiceBackKey, TheConsentFormKeepsTheKeyUntilItIsAnswered) {
  zv::ConsentServiceSettings consent;
  consent.data_dir = h.data_dir();
  Admgr_UMP::Instance()->Initialize(consent);
  zv::ConsentService& service = *Admgr_UMP::Instance()->service();
  bool answered = false;
  service.ShowPrivacyOptionsForm({"Title", "Body", "Accept", "Decline"},
                                 [&](std::optional<std::string>) { answered = true; });
  ASSERT_TRUE(service.form_open());
  EXPECT_FALSE(EscReachesTheGame());
  EXPECT_TRUE(service.form_open());
  EXPECT_FALSE(answered);
}

TEST_F(ServiceBackKey, AnAdvertKeepsTheKey) {
  zv::AdServiceSettings settings;
  settings.start_seconds = 0.0f;
  settings.load_seconds = 0.0f;
  settings.never_close = true;
  AdMgr& ads = *AdMgr::Instance();
  ads.Initialize(settings);
  ASSERT_TRUE(h.WaitFor([&] { return ads.AdLoadEnd && !ads.m_is_reward_loading_1; }, 120));
  int answers = 0;
  ads.ShowRewardAd([&](AdMgr::ADRewardType) { ++answers; }, 1);
  ASSERT_TRUE(ads.service()->showing());
  EXPECT_FALSE(EscReachesTheGame());
  EXPECT_TRUE(ads.service()->showing());
  EXPECT_EQ(answers, 0);
}

}  // namespace
