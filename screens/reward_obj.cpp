/*
 * Steps the reward popup through its offer, ad and raise from Update. Open clears the state of the
 * previous opening and, with an offer, may start the countdown. The ad callbacks just mark that an
 * ad was closed; Update waits a moment, reads the earned flag from Account and calls Raise, which
 * records the raise before any animation starts. Close then hands the answer to the opener.
 */
#include "screens/reward_obj.h"

#include <cmath>

#include "core/account.h"
#include "core/panel_parts.h"
#include "core/replace_arabic.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/tween.h"

namespace {

using panel_parts::PlayEffect;
using panel_parts::Under;

constexpr float kResultDelay = 0.01f;  // the reward flag is read this long after the close

void Log(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

// Serves growth and shrink alike; the reset lets a tween that already ran start again from the new
// endpoints.
void Grow(zv::TweenScale* tween, zv::Vec3 from, zv::Vec3 to) {
  if (tween == nullptr) return;
  tween->from = from;
  tween->to = to;
  tween->ResetToBeginning();
  tween->PlayForward();
}

void SetActive(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

void MoveX(zv::Node* n, float x) {
  if (n != nullptr) n->mutable_local_position().x = x;
}

// The flag a raise sets for the opener to pay the difference; null for spots without one.
bool* RaisedFlag(Account& account, int spot) {
  // Spots 2 and 3 share one flag. A spot not listed, such as 0, gives null, and Raise then sets no
  // spot flag.
  switch (spot) {
    case 1:
      return &account.m_videoviewmore_title;
    case 2:
    case 3:
      return &account.m_videoviewmore_clear;
    case 9:
      return &account.m_videoviewmore_achievement;
    default:
      return nullptr;
  }
}

bool IsGaugeSpot(int spot) {
  return spot == 2 || spot == 3;
}

}  // namespace

void RewardObj::Awake() {
  zv::Node* root = node();
  m_tweenscale = Under<zv::TweenScale>(root, "Reward");
  RewardLabel = Under<zv::Label>(root, "Reward/name");
  CloseBtn = root->Find("Reward/Button_x");
  ADBtn = root->Find("Reward/Button_ad");
  AdBtnCover = root->Find("Reward/Button_ad/cover");
  AdBtn_btn = Under<zv::PressTarget>(root, "Reward/Button_ad");
  Ad_tweenscale = Under<zv::TweenScale>(root, "Reward/Button_ad/img_text");
  time_ad_obj = root->Find("Reward/time_ad");
  time_ad_count = Under<zv::Label>(root, "Reward/time_ad/Label");

  zv::Ref<RewardObj> self(this);
  if (auto* close = Under<zv::PressTarget>(root, "Reward/Button_x"))
    close->on_click.push_back([self] {
      if (self) self->CloseRewardObj();
    });
  if (AdBtn_btn != nullptr)
    AdBtn_btn->on_click.push_back([self] {
      if (self) self->MoreAdBtn();
    });
}

bool RewardObj::Open(const std::string& _icon_label, bool _doubleon, int _getspot,
                     const std::string& _icon_label_ad) {
  Panel::Open();  // already open when just built: the rest still runs
  // Close sends `result` as it stands, so this preset is the answer unless CloseRewardObj works
  // out another.
  result = MessageBox::ResultType::Yes;
  Grow(m_tweenscale, {0, 0, 0}, {1, 1, 1});
  ShowLabel(_icon_label);
  m_icon_label_ad = _icon_label_ad;
  isvaluechange = false;
  m_getspot = _getspot;
  m_viewvideo_end = false;
  m_viewvideo_end_rewardInterstitialAd = false;
  StopCountdown(false);
  time_ad_time = 0.0f;

  AdMgr* ads = AdMgr::InstanceOrNull();
  if (_doubleon) {
    MoveX(CloseBtn, kCloseAsideX);
    SetActive(ADBtn, true);
    if (ads != nullptr && ads->Check_rewardedInterstitialAd()) {
      SetActive(time_ad_obj, true);
      // The 6 lasts until the first counting Update: 6.0 less a frame of 0.02 is 5.98, which is
      // floored to 5.
      if (time_ad_count != nullptr) time_ad_count->text = "6";
      time_ad_time = kCountdownSeconds;
      time_ad_start = true;
    } else {
      SetActive(time_ad_obj, false);
    }
  } else {
    MoveX(CloseBtn, 0.0f);
    SetActive(ADBtn, false);
    SetActive(time_ad_obj, false);
  }
  SetAdButtonReady(ads != nullptr && ads->CheckRewardAD());
  return true;
}

void RewardObj::ShowLabel(const std::string& amount) {
  if (RewardLabel == nullptr) return;
  const std::string text = zv::Localization::Get("Carat") + " x" + amount;
  if (ReplaceArabic::CurrentLanguage() == "AR") {
    ReplaceArabic::SetRightToLeftText(*RewardLabel, text);
  } else {
    RewardLabel->text = text;
    RewardLabel->direction = zv::TextDirection::Auto;
  }
}

void RewardObj::SetAdButtonReady(bool ready) {
  SetActive(AdBtnCover, !ready);
  if (AdBtn_btn != nullptr) AdBtn_btn->disabled = !ready;
  if (Ad_tweenscale != nullptr) {
    Ad_tweenscale->set_enabled(ready);
    // A disabled tween stops wherever it was, so the text returns to full size instead of freezing
    // in mid-pulse.
    if (!ready) Ad_tweenscale->node()->set_local_scale({1, 1, 1});
  }
}

// Leaves time_ad_time untouched, so a paused count can go on from where it was. Hiding the node
// rules that out, because Update resumes a count just while its node is active.
void RewardObj::StopCountdown(bool hide) {
  time_ad_start = false;
  if (hide) SetActive(time_ad_obj, false);
}

bool RewardObj::Close() {
  if (!Panel::Close()) return false;
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  // The callback leaves the field before it runs, so it cannot be answered twice, and one that
  // reopens the popup can store a new callback without losing it here.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void RewardObj::CloseRewardObj() {
  if (!isOpened) return;
  result = isvaluechange ? MessageBox::ResultType::YesDouble : MessageBox::ResultType::Yes;
  Close();
}

void RewardObj::MoreAdBtn() {
  // One video at a time, and none once the reward is raised.
  if (!isOpened || m_viewvideo_end || isvaluechange) return;
  StopCountdown(false);
  if (IsGaugeSpot(m_getspot)) {
    Log(m_getspot == 2 ? "ad_clear_stage_GaugeReward_x2_click"
                       : "ad_clear_mode_GaugeReward_x2_click");
    Account::Instance()->m_clear_video = true;
  } else if (m_getspot == 1) {
    Log("ad_lobby_TimeBonus_x2_click");
  }
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  AdMgr* ads = AdMgr::InstanceOrNull();
  if (ads == nullptr) return;
  zv::Ref<RewardObj> self(this);
  // Close does not mean that a reward was earned: Update learns that from m_videoview_rewardobj
  // after the delay. Other answers are ignored.
  ads->ShowRewardAd(
      [self](ADRewardType answer) {
        if (!self || answer != ADRewardType::Close) return;
        self->m_viewvideo_end = true;
        self->m_viewvideo_cooltime = 0.0f;
      },
      6);
}

void RewardObj::Update() {
  Account& account = *Account::Instance();
  const zv::Time& t = zv::Engine::current().time();

  if (m_viewvideo_end) {
    m_viewvideo_cooltime += t.delta;
    if (m_viewvideo_cooltime > kResultDelay) {
      m_viewvideo_end = false;
      if (account.m_videoview_rewardobj) {
        Raise(RaiseSource::Video);
      } else {
        SetAdButtonReady(false);
        // Resumes a count paused by MoreAdBtn with the time it had left, say 3.4 seconds. A count
        // that ran out has hidden its node and stays stopped.
        if (time_ad_obj != nullptr && time_ad_obj->active_self()) time_ad_start = true;
      }
    }
  }

  // Follows the loading of the video frame by frame, so the button wakes once one is ready. An
  // earned reward not yet taken over suspends this.
  if (!account.m_videoview_rewardobj) {
    AdMgr* ads = AdMgr::InstanceOrNull();
    SetAdButtonReady(ads != nullptr && ads->CheckRewardAD());
  }

  if (time_ad_start) {
    time_ad_time -= t.delta;
    // The count ends at 1, not 0: from 6 it shows 5, 4, 3, 2, 1 and runs out after about five
    // seconds.
    if (time_ad_time > 1.0f) {
      if (time_ad_count != nullptr)
        time_ad_count->text = std::to_string(static_cast<int>(std::floor(time_ad_time)));
    } else {
      StopCountdown(true);
      if (IsGaugeSpot(m_getspot)) account.m_clear_video = true;
      if (AdMgr* ads = AdMgr::InstanceOrNull()) {
        zv::Ref<RewardObj> self(this);
        ads->ShowRewardedInterstitialAd([self](ADRewardType answer) {
          if (!self || answer != ADRewardType::Close) return;
          self->m_viewvideo_end_rewardInterstitialAd = true;
          self->m_viewvideo_cooltime_rewardInterstitialAd = 0.0f;
        });
      }
    }
  }

  if (m_viewvideo_end_rewardInterstitialAd) {
    // Unscaled time, so this wait passes even while game time is slowed or stopped.
    m_viewvideo_cooltime_rewardInterstitialAd += t.unscaled_delta;
    if (m_viewvideo_cooltime_rewardInterstitialAd > kResultDelay) {
      m_viewvideo_end_rewardInterstitialAd = false;
      if (account.m_videoview_result_Rewardedinterstitial) {
        Log("reward_continue_count");
        Raise(RaiseSource::RewardedInterstitial);
      }
    }
  }
}

void RewardObj::Raise(RaiseSource source) {
  Account& account = *Account::Instance();
  // Set before the shrink: from here on the close button answers YesDouble and MoreAdBtn refuses
  // another video.
  isvaluechange = true;
  // The reward is the opener's from here on, whatever happens to the animation.
  if (bool* raised = RaisedFlag(account, m_getspot)) *raised = true;
  // Clearing the flag of the ad that was watched uses the reward up, so it cannot raise a later
  // popup.
  if (source == RaiseSource::Video) {
    account.m_videoview_rewardobj = false;
  } else {
    account.m_videoview_result_Rewardedinterstitial = false;
  }
  StartRoutine(RaiseAnimation(source == RaiseSource::Video));
}

zv::Routine RewardObj::RaiseAnimation(bool after_video) {
  Grow(m_tweenscale, {1, 1, 1}, {0, 0, 0});
  // After an interstitial there is no count to stop: Update ended and hid it before showing the
  // ad.
  if (after_video) StopCountdown(true);
  co_await zv::WaitSeconds{kRaiseShrinkSeconds};
  ShowRaised();
}

void RewardObj::ShowRaised() {
  PlayEffect(SoundManager::EffectType::sound_reward);
  Grow(m_tweenscale, {0, 0, 0}, {1, 1, 1});
  ShowLabel(m_icon_label_ad);
  MoveX(CloseBtn, 0.0f);
  SetActive(ADBtn, false);
}

// A plain announcement leaves doubleon false, which hides the video button and starts no
// countdown, so label_ad can stay empty.
RewardObj* OpenRewardObj(KeptRewardObj& kept, PanelCallback done, const std::string& label,
                         bool doubleon, int spot, const std::string& label_ad) {
  return kept.Open(std::move(done), label, doubleon, spot, label_ad);
}
