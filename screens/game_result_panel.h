#pragma once
// The continue offer after a lost stage ("Panel_GameResult"), made once per play scene and
// opened at each loss: continue for carat (Yes; the play scene charges the price), continue
// after a rewarded video (ADOk), or give up (No). From the third offer of a stage the video
// pays 30 carat instead and the offer stays. With fewer than two continues taken and a
// rewarded interstitial loaded, a countdown from 6 shows that interstitial, which continues
// the stage when its reward is earned.
#include "core/panel.h"
#include "play/play_screens.h"
#include "screens/reward_obj.h"

namespace zv {
class Label;
class Node;
class PressTarget;
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace zv

class GameResultPanel : public Panel, public ContinueOfferScreen {
 public:
  static constexpr float kCountdownSeconds = 6.0f;
  static constexpr float kWatchdogSeconds = 5.0f;
  static constexpr int kWatchdogWarning = 20;
  static constexpr int kVideoCarat = 30;

  using Panel::Open;
  void Awake() override;
  // Opened by the play scene at each loss, never by itself.
  void Start() override {}
  void Update() override;
  void Open(bool _result, int _continue_count, bool _continue_ad) override;
  bool Close() override;
  void SetCallback(PanelCallback cb) override { callback = std::move(cb); }
  // The back key gives up, as the give-up button does (nothing while a press is under way).
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { OnClickClose(); }

  void OnClickClose();
  void OnClickStore(bool btnclick);
  void OnClickCarat();
  void OnClickVideo();

  int _continue_jewel = 0;
  bool shopopen = false;
  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::No;
  bool m_viewvideo_end = false;
  float m_viewvideo_cooltime = 0.0f;
  bool m_viewvideo_end_rewardInterstitialAd = false;
  float m_viewvideo_cooltime_rewardInterstitialAd = 0.0f;
  int m_continue_count = 0;
  bool L_btn_click = false;
  bool R_btn_click = false;
  bool time_ad_start = false;
  float time_ad_time = 0.0f;
  bool check_ad_start = false;
  float check_ad_start_time = 0.0f;

  bool reward_popup_open() const { return reward_.is_open(); }

 private:
  void CheckVideoADStatus(bool ready);
  void SetTweenDelays(float delay);
  void StopCountdown();
  void ResumeCountdown();
  void ShowBalance();
  void OpenLoading();
  void CloseLoading();
  void EndVideoPress();
  void StepVideoResult(float dt);
  void StepCountdown(float dt);
  void StepInterstitialResult(float real_dt);
  void StepWatchdog(float dt);

  zv::Node* failgroup = nullptr;
  zv::TweenPosition* failgroup_tweenP = nullptr;
  zv::TweenAlpha* failgroup_tweenA = nullptr;
  zv::PressTarget* continueobj = nullptr;
  zv::Label* continuecoin = nullptr;
  zv::Node* continueobj_Carat_cover = nullptr;
  zv::PressTarget* continueobj_AD = nullptr;
  zv::Node* continueobj_AD_cover = nullptr;
  zv::Node* continueobj_AD_Free = nullptr;
  zv::TweenScale* continueobj_AD_tweenscale_1 = nullptr;
  zv::Node* continueobj_AD_Carat = nullptr;
  zv::TweenScale* continueobj_AD_tweenscale_2 = nullptr;
  zv::Label* myjewel = nullptr;
  zv::Node* time_ad_spt = nullptr;
  zv::Label* time_ad_count = nullptr;
  zv::Ref<Panel> LoadingObj;
  Panel* ShopPanel = nullptr;
  KeptRewardObj reward_;
};
