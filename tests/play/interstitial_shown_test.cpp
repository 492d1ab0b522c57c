// Leaving a stage of 50 or more through the end-of-play screen shows a test interstitial over
// the game: it takes the presses, stays across the scene load, holds game time and then goes.
// Its picture goes to $ZV_SHOTS_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/account.h"
#include "online/ad_mgr.h"
#include "play/game.h"
#include "tests/play/end_screens_press.h"
#include "tests/play/play_driver.h"
#include "tests/play/stage_end_play.h"

namespace {

TEST(InterstitialShown, LeavingStageFiftyShowsOneOverTheGame) {
  Harness h;
  PlayDriver d(h);
  const std::filesystem::path shots = h.ShotsDir();
  h.engine().set_render_this_frame(false);
  // This run gets real test adverts (the harness starts them empty).
  zv::Node::DestroyImmediate(AdMgr::Instance()->node());
  zv::AdServiceSettings settings;
  settings.countdown_seconds = 3.0f;
  settings.trace = h.data_dir() / "ads.jsonl";
  AdMgr& ads = *AdMgr::Instance();
  ads.Initialize(settings);

  EnterPlayScene(h, 50, 0, 7);
  ASSERT_TRUE(d.WaitUntilCanAim());
  ads.StartAdsLoad();
  ASSERT_TRUE(h.WaitFor([&] { return ads.has_interstitial(); }, 300));
  Account::Instance()->m_adcount_new = 0;

  Game& g = *d.game();
  g.ChangeState(Game::State::GameOver);
  ASSERT_TRUE(h.WaitFor([&] { return g.isgameResultPanelOn && g.gameResultPanel != nullptr; }));
  ASSERT_TRUE(end_screens::PressOnOffer(h, g, end_screens::kOfferGiveUp));
  ASSERT_TRUE(h.WaitFor([&] { return g.isgameClearPanelOn && g.gameClearPanel != nullptr; }));
  ASSERT_TRUE(end_screens::PressOnClearScreen(h, g, end_screens::kHomeLose));
  ASSERT_TRUE(ads.service()->showing());
  EXPECT_TRUE(Account::Instance()->m_ad_ShowInterstitial_ison);
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(shots / "test_interstitial.png"));
  EXPECT_TRUE(ads.service()->showing());  // across the scene load
  EXPECT_EQ(h.engine().time().time_scale, 0.0f);
  ASSERT_TRUE(h.WaitFor([&] { return !ads.service()->showing(); }, 400));
  EXPECT_FALSE(Account::Instance()->m_ad_ShowInterstitial_ison);
  EXPECT_EQ(h.engine().time().time_scale, 1.0f);
}

}  // namespace
