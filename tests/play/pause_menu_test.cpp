// The pause menu driven through its buttons: the confirm box's delay and its back-key path,
// the two switches, and restart and home leaving (with the interstitial when it is due) with
// time paused until the scene goes and no pause held after it.
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "online/ad_mgr.h"
#include "play/game.h"
#include "screens/game_pause_panel.h"
#include "tests/play/pause_menu_press.h"
#include "tests/play/stage_end_fixture.h"

namespace {

using namespace pause_menu;

class PauseMenu : public StageEndTest {
 protected:
  GamePausePanel& menu() { return *static_cast<GamePausePanel*>(game().gamePausePanel); }
  bool Shown(const std::string& path) {
    zv::Node* n = h_.Find(path);
    return n != nullptr && n->active_in_hierarchy();
  }
  void BackKey() {
    h_.engine().input().QueueBackKey();
    Step();
  }
};

TEST_F(PauseMenu, ConfirmBoxWaitsHalfASecondAndCancelOrTheBackKeyPutsItAway) {
  Start(1);
  game().OnClickPause();
  ASSERT_TRUE(PressSettled(h_, kRestart));
  EXPECT_TRUE(menu().m_smallpopup_on);
  // Too early: Cancel and OK are not live yet, and the back key is swallowed.
  h_.Press(kCancel);
  h_.Press(kOk);
  BackKey();
  EXPECT_TRUE(menu().m_smallpopup_on);
  EXPECT_FALSE(game().m_leaving);
  EXPECT_TRUE(menu().IsOpen());

  ASSERT_TRUE(PressSettled(h_, kCancel));
  EXPECT_FALSE(menu().m_smallpopup_on);
  // The faded-out box leaves the menu's buttons free, and its OK does nothing any more.
  Step(30);
  EXPECT_FALSE(Shown(kOk));
  menu().OnClickHome_Popup();
  EXPECT_FALSE(game().m_leaving);

  ASSERT_TRUE(PressSettled(h_, kHome));
  Step(kSettleFrames);
  BackKey();  // cancels the box
  EXPECT_FALSE(menu().m_smallpopup_on);
  EXPECT_TRUE(menu().IsOpen());
  BackKey();  // closes the menu
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_FALSE(TimeManager::Instance()->IsPaused());
  EXPECT_FALSE(game().m_leaving);
}

TEST_F(PauseMenu, SoundSwitchTurnsMusicAndEffectsTogetherAndBrickPassIsSaved) {
  Start(1);
  SoundManager& sound = *SoundManager::Instance();
  ASSERT_TRUE(sound.IsMusicOn());
  const bool brickpass = account().m_state_brickpass_possible;
  game().OnClickPause();
  ASSERT_TRUE(Shown(kSound + "/btn_on"));

  ASSERT_TRUE(PressSettled(h_, kSound));
  EXPECT_FALSE(sound.IsMusicOn());
  EXPECT_FALSE(sound.IsEffectOn());
  EXPECT_TRUE(Shown(kSound + "/btn_off"));
  EXPECT_FALSE(Shown(kSound + "/btn_on"));
  // The speaker is crossed out while muted.
  const std::string icon = kMenu + "Button_Sound/Icon";
  EXPECT_TRUE(Shown(icon + "_Off"));
  EXPECT_FALSE(Shown(icon));
  ASSERT_TRUE(h_.Press(kSound));
  EXPECT_TRUE(sound.IsMusicOn());
  EXPECT_TRUE(sound.IsEffectOn());
  EXPECT_TRUE(Shown(kSound + "/btn_on"));
  EXPECT_TRUE(Shown(icon));
  EXPECT_FALSE(Shown(icon + "_Off"));

  ASSERT_TRUE(h_.Press(kBrickPass));
  EXPECT_EQ(account().m_state_brickpass_possible, !brickpass);
  EXPECT_EQ(Shown(kBrickPass + "/btn_on"), !brickpass);
  const auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->state_brickpass_possible, !brickpass);

  // The next opening shows the settings as they are now.
  ASSERT_TRUE(Resume(h_));
  sound.TurnMusicOff();
  game().OnClickPause();
  EXPECT_TRUE(Shown(kSound + "/btn_off"));
  EXPECT_TRUE(Shown(icon + "_Off"));
  EXPECT_EQ(Shown(kBrickPass + "/btn_on"), !brickpass);
  ASSERT_TRUE(Resume(h_));
}

TEST_F(PauseMenu, RestartAndHomeLeaveWithTimePausedAndTheNextSceneStartsRunning) {
  struct Case {
    const char* name;
    bool home;
    bool adfree;
    int before;  // the count the press goes to
    int after;
    bool advert;
  };
  const Case cases[] = {
      {"restart, third on stage 20", false, false, 2, 0, true},
      {"restart, second on stage 20", false, false, 1, 2, false},
      {"home, first on stage 20", true, false, 0, 1, false},
      {"home, second on stage 20", true, false, 1, 0, true},
      {"home with adverts removed", true, true, 1, 1, false},
  };
  // Test adverts in place of the empty ones the harness starts.
  zv::Node::DestroyImmediate(AdMgr::Instance()->node());
  zv::AdServiceSettings settings;
  settings.start_seconds = 0.02f;
  settings.load_seconds = 0.05f;
  AdMgr& ads = *AdMgr::Instance();
  ads.Initialize(settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(20);
    ads.StartAdsLoad();
    Step();
    ASSERT_TRUE(WaitFor([&] { return ads.has_interstitial() && !ads.m_is_interstitial_loading; }));
    account().lastclearstage = 19;
    account().m_earlystagecount = 15;
    account().m_adfreebuy = c.adfree;
    int& count = c.home ? account().m_adcount_new : account().m_adcount_pretry;
    count = c.before;
    Game* before = &game();
    before->OnClickPause();
    ASSERT_TRUE(Leave(h_, c.home));
    EXPECT_EQ(count, c.after);
    EXPECT_EQ(ads.service()->showing(), c.advert);
    if (ads.service()->showing()) ads.service()->Dismiss();
    // The menu stays up and time stands still while the scene is left.
    EXPECT_TRUE(before->gamePausePanel->IsOpen());
    EXPECT_TRUE(TimeManager::Instance()->IsPaused());
    ASSERT_NE(WaitForSceneChange(before), "");
    EXPECT_FALSE(TimeManager::Instance()->IsPaused());
    EXPECT_EQ(h_.engine().time().time_scale, 1.0f);
    if (c.home) EnterPlay(20);
    ASSERT_TRUE(d_.WaitUntilCanAim());
    // Esc opens the new scene's pause menu.
    BackKey();
    EXPECT_TRUE(game().gamePausePanel->IsOpen());
    EXPECT_TRUE(TimeManager::Instance()->IsPaused());
    ASSERT_TRUE(Resume(h_));
    EXPECT_FALSE(TimeManager::Instance()->IsPaused());
    account().m_adfreebuy = false;
  }
}

}  // namespace
