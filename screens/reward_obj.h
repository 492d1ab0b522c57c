#pragma once
// The reward popup (template "RewardObj"): announces a carat reward ("Carat x20") and may offer
// a video that raises it (to "Carat x100"). It never pays: the opener adds the announced
// amount itself and, after a raise, sees the flag of its spot in the record set and pays the
// difference. While the offer is up and a rewarded interstitial is loaded, a six-second
// countdown shows that interstitial, which raises the reward the same way.
//
// Spots (what a raise sets in Account): 0 a plain announcement (no offer), 1 the lobby's time
// bonus (m_videoviewmore_title), 2 and 3 the gauge rewards of the end-of-play screen
// (m_videoviewmore_clear, and m_clear_video once a video starts), 9 a mission reward
// (m_videoviewmore_achievement).
//
// Openers keep one popup for the life of their scene and reopen it:
//   KeptRewardObj reward_;  // a field of the opener; reward_.is_open() while it shows
//   OpenRewardObj(reward_, done, "20", true, 2, "100");
// `done` gets Yes (closed without a raise, or by the back key) or YesDouble (closed with the
// close button after a raise), once per opening.
#include <string>

#include "core/panel.h"
#include "platform/engine/routine.h"
#include "play/play_screens.h"
#include "screens/child_popup.h"

namespace zv {
class Label;
class Node;
class PressTarget;
class TweenScale;
}  // namespace zv

class RewardObj : public Panel {
 public:
  static constexpr const char* kTemplate = "RewardObj";
  static constexpr float kCountdownSeconds = 6.0f;
  static constexpr float kRaiseShrinkSeconds = 0.3f;  // game time
  static constexpr float kCloseAsideX = 176.0f;       // the close button beside the offer

  zv::TweenScale* m_tweenscale = nullptr;
  zv::Label* RewardLabel = nullptr;
  zv::Node* CloseBtn = nullptr;
  zv::Node* ADBtn = nullptr;
  zv::Node* AdBtnCover = nullptr;
  zv::PressTarget* AdBtn_btn = nullptr;
  zv::TweenScale* Ad_tweenscale = nullptr;
  zv::Node* time_ad_obj = nullptr;
  zv::Label* time_ad_count = nullptr;

  bool m_viewvideo_end = false;
  float m_viewvideo_cooltime = 0.0f;
  bool m_viewvideo_end_rewardInterstitialAd = false;
  float m_viewvideo_cooltime_rewardInterstitialAd = 0.0f;
  int m_getspot = 0;
  std::string m_icon_label_ad;
  bool isvaluechange = false;
  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  bool time_ad_start = false;
  float time_ad_time = 0.0f;

  // No base hook: the popup has its own grow and shrink, not the panel's opening tweens.
  void Awake() override;
  void Update() override;
  using Panel::Open;
  bool Open(const std::string& _icon_label, bool _doubleon, int _getspot,
            const std::string& _icon_label_ad);
  // Plays the cancel sound and answers `result` once; false when not open.
  bool Close() override;
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }
  // The close button: YesDouble after a raise, else Yes.
  void CloseRewardObj();
  // The video button.
  void MoreAdBtn();

 private:
  enum class RaiseSource { Video, RewardedInterstitial };
  void ShowLabel(const std::string& amount);
  void SetAdButtonReady(bool ready);
  void StopCountdown(bool hide);
  // Takes over the earned flag at once (so a close during the shrink still pays), then
  // shrinks, waits and shows the raised reward.
  void Raise(RaiseSource source);
  zv::Routine RaiseAnimation(bool after_video);
  void ShowRaised();
};

// An opener's kept reward popup (one field of the opener).
class KeptRewardObj : public ChildPopup<RewardObj> {
 public:
  KeptRewardObj() : ChildPopup<RewardObj>(RewardObj::kTemplate) {}
};

// Opens the opener's kept reward popup (built from "RewardObj" at its first opening) with
// `done` as its callback; null when the template could not be built.
RewardObj* OpenRewardObj(KeptRewardObj& kept, PanelCallback done, const std::string& label,
                         bool doubleon = false, int spot = 0, const std::string& label_ad = {});
