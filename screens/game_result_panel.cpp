/*
 * Runs the continue offer after a failed stage: pay with carat, watch a video, wait for the
 * countdown's own advert, or decline. Open resets the state of the last offer and each exit sets
 * the result before Close hands it to the callback. Advert callbacks only raise flags and free the
 * buttons; Update then steps through the video result, the countdown, the countdown advert's
 * result and the watchdog. Rewards are read from flags on the account, which are cleared when
 * used. Opening the shop or a video stops the countdown, and ResumeCountdown lets it go on.
 */
#include "screens/game_result_panel.h"

#include <cmath>
#include <string>

#include "core/account.h"
#include "core/loading_panel.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "online/ranking_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/services/ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tween.h"
#include "play/stage_rules.h"
#include "screens/play_screen_openers.h"
#include "screens/screen_parts.h"

using screen_parts::Log;
using screen_parts::PlayEffect;
using screen_parts::Under;

namespace {

// An advert's result is looked at once more than this much time has passed since its closing
// callback.
constexpr float kVideoResultAfter = 0.01f;
constexpr float kCloseDelayAfterVideo = 0.3f;

// On the desktop the stand-in's advert counts down inside the game loop: while one shows, the
// player is watching and no answer is late.
bool AdvertShowing() {
  AdMgr* ads = AdMgr::InstanceOrNull();
  return ads != nullptr && ads->service() != nullptr && ads->service()->showing();
}

// The state is compared first because Update comes through here every frame, and a tween already
// in the wanted state should not be switched again.
void RunTween(zv::TweenScale* tween, bool on) {
  if (tween != nullptr && tween->enabled() != on) tween->set_enabled(on);
}

}  // namespace

ContinueOfferScreen* MakeContinueOffer() {
  return screen_parts::MakeUnopened<GameResultPanel>("Panel_GameResult");
}

void GameResultPanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  failgroup = root->Find("Group_Fail");
  failgroup_tweenP = Under<zv::TweenPosition>(root, "Group_Fail");
  failgroup_tweenA = root->GetComponent<zv::TweenAlpha>();
  continueobj = Under<zv::PressTarget>(failgroup, "Button/Button_carat");
  continuecoin = Under<zv::Label>(failgroup, "Button/Button_carat/carat/Label");
  continueobj_Carat_cover =
      failgroup != nullptr ? failgroup->Find("Button/Button_carat/cover") : nullptr;
  continueobj_AD = Under<zv::PressTarget>(failgroup, "Button/Button_ads");
  continueobj_AD_cover =
      failgroup != nullptr ? failgroup->Find("Button/Button_ads/cover") : nullptr;
  continueobj_AD_Free = failgroup != nullptr ? failgroup->Find("Button/Button_ads/ads_1") : nullptr;
  continueobj_AD_tweenscale_1 = Under<zv::TweenScale>(failgroup, "Button/Button_ads/ads_1");
  continueobj_AD_Carat =
      failgroup != nullptr ? failgroup->Find("Button/Button_ads/ads_carat") : nullptr;
  continueobj_AD_tweenscale_2 = Under<zv::TweenScale>(failgroup, "Button/Button_ads/ads_carat");
  myjewel = Under<zv::Label>(failgroup, "carat/Label");
  time_ad_spt = failgroup != nullptr ? failgroup->Find("time_ad") : nullptr;
  time_ad_count = Under<zv::Label>(failgroup, "time_ad/Label");

  // Bound once: an offer opened again in the same stage gives each press one action.
  zv::Ref<GameResultPanel> self(this);
  auto bind = [self](void (GameResultPanel::*action)()) {
    return [self, action]() {
      if (GameResultPanel* me = self.get()) (me->*action)();
    };
  };
  screen_parts::Click(continueobj, bind(&GameResultPanel::OnClickCarat));
  screen_parts::Click(continueobj_AD, bind(&GameResultPanel::OnClickVideo));
  screen_parts::Click(failgroup, "Button/Button_close", bind(&GameResultPanel::OnClickClose));
}

void GameResultPanel::Open(bool /*_result*/, int _continue_count, bool _continue_ad) {
  Panel::Open();
  ShowBalance();
  SetTweenDelays(0.0f);
  // No is the preset, so a Close without a choice declines.
  result = MessageBox::ResultType::No;
  const bool ready = AdMgr::Instance()->CheckRewardAD();
  m_continue_count = _continue_count;
  if (failgroup != nullptr) failgroup->SetActive(true);
  _continue_jewel = 0;
  // The price stays 0 when a video is ready and _continue_ad is false, and the label is then left
  // alone. OnClickCarat compares the balance with this same field.
  if (!ready || _continue_ad) {
    _continue_jewel = stage_rules::ContinuePrice(_continue_count);
    screen_parts::SetText(continuecoin, std::to_string(_continue_jewel));
  }
  CheckVideoADStatus(ready);
  time_ad_start = false;
  time_ad_time = 0.0f;
  check_ad_start = false;
  check_ad_start_time = 0.0f;
  m_viewvideo_end = false;
  m_viewvideo_end_rewardInterstitialAd = false;
  if (continueobj_Carat_cover != nullptr) continueobj_Carat_cover->SetActive(false);
  if (continueobj_AD_cover != nullptr) continueobj_AD_cover->SetActive(false);
  // Counts 0 and 1 offer a video that continues the stage; from 2 on the video button pays carat
  // instead, and StepVideoResult splits at the same number.
  const bool free_continue = m_continue_count < 2;
  if (continueobj_AD_Free != nullptr) continueobj_AD_Free->SetActive(free_continue);
  if (continueobj_AD_Carat != nullptr) continueobj_AD_Carat->SetActive(!free_continue);
  // The countdown needs both a free continue and its own kind of advert ready, since it ends by
  // showing that advert.
  const bool countdown = free_continue && AdMgr::Instance()->Check_rewardedInterstitialAd();
  if (time_ad_spt != nullptr) time_ad_spt->SetActive(countdown);
  if (countdown) {
    screen_parts::SetText(time_ad_count, "6");
    time_ad_time = kCountdownSeconds;
    time_ad_start = true;
  }
  L_btn_click = false;
  R_btn_click = false;
}

bool GameResultPanel::Close() {
  // If the base refuses to close, the callback is kept and no answer goes out.
  if (!Panel::Close()) return false;
  // Taking the callback out before the call gives one answer per offer and lets the owner set a
  // new callback from inside it.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void GameResultPanel::SetTweenDelays(float delay) {
  if (failgroup_tweenP != nullptr) failgroup_tweenP->delay = delay;
  if (failgroup_tweenA != nullptr) failgroup_tweenA->delay = delay;
}

void GameResultPanel::ShowBalance() {
  screen_parts::SetText(myjewel, std::to_string(Account::Instance()->m_myjewel));
}

void GameResultPanel::CheckVideoADStatus(bool ready) {
  // While a video press is under way the cover stays as OnClickVideo put it, even if readiness
  // changes.
  if (continueobj_AD_cover != nullptr && !R_btn_click) continueobj_AD_cover->SetActive(!ready);
  RunTween(continueobj_AD_tweenscale_1, ready);
  RunTween(continueobj_AD_tweenscale_2, ready);
}

void GameResultPanel::StopCountdown() {
  time_ad_start = false;
}

void GameResultPanel::ResumeCountdown() {
  // The counter's visibility tells whether a countdown is still open: Open shows it only when one
  // starts and StepCountdown hides it at the end. A finished countdown therefore cannot restart,
  // and a stopped one goes on from its remaining time.
  if (time_ad_spt != nullptr && time_ad_spt->active_self()) time_ad_start = true;
}

void GameResultPanel::OnClickCarat() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  if (Account::Instance()->m_myjewel < _continue_jewel) {
    OnClickStore(false);
    return;
  }
  if (L_btn_click || R_btn_click || !isOpened) return;
  L_btn_click = true;
  SetTweenDelays(0.0f);
  // No carat is taken here; Yes only reports the choice to the owner.
  result = MessageBox::ResultType::Yes;
  Close();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameResultPanel::OnClickVideo() {
  if (L_btn_click || R_btn_click || !isOpened) return;
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  StopCountdown();
  // Set before the advert is requested, so an answer given during the call finds the press already
  // marked and can clear it.
  R_btn_click = true;
  if (continueobj_Carat_cover != nullptr) continueobj_Carat_cover->SetActive(true);
  if (continueobj_AD_cover != nullptr) continueobj_AD_cover->SetActive(true);
  Log(m_continue_count < 2 ? "ad_result_continue_click" : "ad_result_continue_carat30_click");
  // Arms the watchdog, which frees the buttons if the advert neither shows nor answers.
  check_ad_start = true;
  check_ad_start_time = 0.0f;
  OpenLoading();
  zv::Ref<GameResultPanel> self(this);
  AdMgr::Instance()->ShowRewardAd(
      [self](ADRewardType r) {
        GameResultPanel* me = self.get();
        if (me == nullptr) return;
        // Only a closed advert has a result to look at; the other outcomes just end the press.
        if (r == ADRewardType::Close) {
          me->m_viewvideo_end = true;
          me->m_viewvideo_cooltime = 0.0f;
        }
        me->EndVideoPress();
      },
      3);
}

void GameResultPanel::EndVideoPress() {
  // The video cover is not lifted here. With this flag clear, CheckVideoADStatus may set it again
  // from the advert's readiness.
  R_btn_click = false;
  if (continueobj_Carat_cover != nullptr) continueobj_Carat_cover->SetActive(false);
  check_ad_start = false;
  check_ad_start_time = 0.0f;
  CloseLoading();
}

void GameResultPanel::OnClickClose() {
  if (!isOpened || L_btn_click || R_btn_click) return;
  SetTweenDelays(0.0f);
  result = MessageBox::ResultType::No;
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void GameResultPanel::OnClickStore(bool btnclick) {
  if (btnclick) PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const auto& open = CurrentPlayScreens().open_shop;
  if (!open) return;
  AdMgr& ads = *AdMgr::Instance();
  // The square banner makes way for the ordinary one while the shop is up, and the callback swaps
  // them back. That swap comes before the panel check, so it happens even if this offer is gone by
  // then.
  ads.Destroy_Squarebanner();
  if (!Account::Instance()->m_adfreebuy) ads.ShowBannerAd();
  zv::Ref<GameResultPanel> self(this);
  Panel* shop = open(ShopPanel, 1, [self](MessageBox::ResultType r) {
    AdMgr& ads = *AdMgr::Instance();
    ads.Destroy_banner();
    // The ad-free flag is read again because it may have changed while the shop was open.
    if (!Account::Instance()->m_adfreebuy) ads.ShowSquareBannerAd();
    GameResultPanel* me = self.get();
    if (me == nullptr) return;
    if (r == MessageBox::ResultType::Yes) me->shopopen = false;
    me->ResumeCountdown();
  });
  if (shop == nullptr) return;
  ShopPanel = shop;
  shopopen = true;
  // The countdown stops only once a shop is really up.
  StopCountdown();
}

void GameResultPanel::OpenLoading() {
  // The loading panel is built on first use and reused while it exists.
  if (!LoadingObj) {
    LoadingObj = zv::Ref<Panel>(screen_parts::MakeUnopened<LoadingPanel>("loading"));
  }
  if (Panel* loading = LoadingObj.get()) loading->Open();
}

void GameResultPanel::CloseLoading() {
  if (Panel* loading = LoadingObj.get()) loading->Close();
}

void GameResultPanel::Update() {
  const zv::Time& time = zv::Engine::current().time();
  Account& account = *Account::Instance();
  // A purchase shows in the offer while the shop is still open; clearing the flag makes each one
  // count once.
  if (shopopen && ShopPanel != nullptr && account.m_shopbuyjewel) {
    ShowBalance();
    account.m_shopbuyjewel = false;
    account.m_resultviewad_30 = true;
    account.balance_changed.Notify();
  }
  StepVideoResult(time.delta);
  // Skipped while an earned reward waits, so the video button is not offered again before
  // StepVideoResult has used it.
  if (!account.m_videoview_result) CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
  StepCountdown(time.delta);
  StepInterstitialResult(time.unscaled_delta);
  StepWatchdog(time.delta);
}

void GameResultPanel::StepVideoResult(float dt) {
  if (!m_viewvideo_end) return;
  m_viewvideo_cooltime += dt;
  if (m_viewvideo_cooltime <= kVideoResultAfter) return;
  m_viewvideo_end = false;
  Account& account = *Account::Instance();
  // The advert closing does not prove a reward; this flag does.
  const bool earned = account.m_videoview_result;
  // With count 1 an earned video closes the offer with ADOk. With count 2 it credits carat and
  // leaves the offer open, so the player can then pay with the carat button.
  if (m_continue_count < 2) {
    if (earned) {
      account.m_videoview_result = false;
      CheckVideoADStatus(false);
      Log("ad_result_continue_get");
      SetTweenDelays(kCloseDelayAfterVideo);
      result = MessageBox::ResultType::ADOk;
      Close();
    } else {
      // Closed without a reward: the offer stays and the countdown goes on where OnClickVideo
      // stopped it.
      ResumeCountdown();
      CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
    }
    return;
  }
  if (!earned) {
    CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
    return;
  }
  account.m_videoview_result = false;
  CheckVideoADStatus(false);
  PlayEffect(SoundManager::EffectType::sound_reward);
  OpenRewardObj(reward_, nullptr, std::to_string(kVideoCarat));
  account.m_myjewel += kVideoCarat;
  // Saved when credited: a kill while the offer is still up loses nothing.
  SaveDataUtility::Save();
  ShowBalance();
  account.m_resultviewad_30 = true;
  account.balance_changed.Notify();
  Log("ad_result_continue_carat30_get");
}

void GameResultPanel::StepCountdown(float dt) {
  if (!time_ad_start) return;
  time_ad_time -= dt;
  // The label shows whole seconds rounded down: 5.7 reads 5 and 1.2 reads 1. At 1.0 or below the
  // countdown is over, so 0 is never shown.
  if (time_ad_time > 1.0f) {
    screen_parts::SetText(time_ad_count,
                          std::to_string(static_cast<int>(std::floor(time_ad_time))));
    return;
  }
  // Cleared before the advert is requested, so the request goes out once.
  time_ad_start = false;
  if (time_ad_spt != nullptr) time_ad_spt->SetActive(false);
  zv::Ref<GameResultPanel> self(this);
  AdMgr::Instance()->ShowRewardedInterstitialAd([self](ADRewardType r) {
    GameResultPanel* me = self.get();
    // An advert that ends in another way leaves the offer open without a countdown; the buttons
    // still work.
    if (me == nullptr || r != ADRewardType::Close) return;
    me->m_viewvideo_end_rewardInterstitialAd = true;
    me->m_viewvideo_cooltime_rewardInterstitialAd = 0.0f;
  });
}

void GameResultPanel::StepInterstitialResult(float real_dt) {
  if (!m_viewvideo_end_rewardInterstitialAd) return;
  // Counted in unscaled time, so a slowed or stopped game clock does not hold back the result.
  m_viewvideo_cooltime_rewardInterstitialAd += real_dt;
  if (m_viewvideo_cooltime_rewardInterstitialAd <= kVideoResultAfter) return;
  m_viewvideo_end_rewardInterstitialAd = false;
  Account& account = *Account::Instance();
  // Without the reward flag nothing is answered and the offer stays up.
  if (!account.m_videoview_result_Rewardedinterstitial) return;
  account.m_videoview_result_Rewardedinterstitial = false;
  Log("result_continue_count");
  if (failgroup_tweenA != nullptr) failgroup_tweenA->delay = kCloseDelayAfterVideo;
  result = MessageBox::ResultType::ADOk;
  Close();
}

void GameResultPanel::StepWatchdog(float dt) {
  // Time counts only while a video press is unanswered and no advert is on screen, so watching a
  // long one does not trip it.
  if (!check_ad_start || AdvertShowing()) return;
  check_ad_start_time += dt;
  if (check_ad_start_time <= kWatchdogSeconds) return;
  // Gives the offer back to the player: buttons freed, a new advert requested, loading closed, a
  // warning shown and the countdown resumed. The old request is not cancelled, so a late Close
  // from it is still handled by StepVideoResult.
  L_btn_click = false;
  R_btn_click = false;
  AdMgr::Instance()->ReLoadRewardAD();
  check_ad_start = false;
  CloseLoading();
  RankingMgr::Instance()->PlayWarningPanel(kWatchdogWarning);
  if (continueobj_Carat_cover != nullptr) continueobj_Carat_cover->SetActive(false);
  ResumeCountdown();
}
