#pragma once
// The missions panel ("Panel_dailymission"): a tab of five daily missions and a tab of five
// achievements, each row with a progress gauge and, once its target is reached, a claim that
// pays through Account.RewardAchievement and shows the reward popup (spot 9). The four small
// daily missions offer a video that raises their 20 carat to 100; the panel pays the other 80
// when the raise is reported. Progress is only read here: the play scene and the advertisement
// manager advance it. Openers keep their panel for their scene and open it with
// OpenMissionPanel.
#include <array>
#include <functional>

#include "core/achievement_types.h"
#include "play/play_screens.h"
#include "screens/popup_panel.h"
#include "screens/reward_obj.h"

namespace zv {
class Label;
class Node;
class PressTarget;
class Sprite;
class Toggle;
}  // namespace zv

// One row's controls, below its row group.
struct AchieveMentPanel_ItemData {
  zv::PressTarget* m_collider = nullptr;  // the claim button, on only while claimable
  zv::Sprite* m_gauge_bar = nullptr;
  zv::Label* m_gauge_label = nullptr;
  zv::Node* m_coverobj = nullptr;  // over a claimed row
  zv::Node* m_reward_nook_btnobj = nullptr;
  zv::Label* m_reward_label = nullptr;
  zv::Sprite* m_reward_carat_sprite = nullptr;

  void Bind(zv::Node* group);
};

// It closes at once, as the small popups do, and always answers Yes.
class AchieveMentPanel : public PopupPanel {
 public:
  static constexpr const char* kTemplate = "Panel_dailymission";
  static constexpr float kGaugeWidth = 266.0f;
  // A raised mission reward: 20 paid at the claim, 80 more after the video.
  static constexpr int kVideoRaiseRest = 80;

  KeptRewardObj m_rewardobj;
  zv::Toggle* m_toggle1 = nullptr;
  zv::Toggle* m_toggle2 = nullptr;
  zv::Node* m_togglback1_img = nullptr;
  zv::Node* m_togglback2_img = nullptr;
  zv::Node* m_togglback1_img_off = nullptr;
  zv::Node* m_togglback2_img_off = nullptr;
  zv::Node* m_griditem1 = nullptr;
  zv::Node* m_griditem2 = nullptr;
  std::array<AchieveMentPanel_ItemData, 5> DailyList;
  std::array<AchieveMentPanel_ItemData, 5> NormalList;
  zv::Node* m_Tab1_notice = nullptr;
  zv::Node* m_Tab2_notice = nullptr;
  bool m_daily_isclear = false;
  bool m_normal_isclear = false;
  // The lobby re-checks its own video offer after a raise was paid (set by the lobby).
  std::function<void()> ResetTitleAD;

  void Awake() override;
  void Update() override;
  using Panel::Open;
  bool Open(int togglevalue);
  // Closes at once and answers Yes; false when not open.
  bool Close() override;
  // The close button.
  void PanelClose();
  void OnToggleClick(bool value);
  void OnToggleClick2(bool value);
  // The claim buttons: daily rows 1 to 5 (index 0 to 4), achievement rows 1 to 5.
  void OnClick_Reward_Daily(int row);
  void OnClick_Reward_Normal(int row);
  void Tab1_Value_Change();
  void Tab2_Value_Change();
  void ChangeNotice();
  void RewardPopup(int rewardvalue, bool doubleon);

 private:
  void ShowTab(bool daily);
};

// Opens the missions panel `kept` (built from its template when it is not one) with the tab of
// what is claimable, and `done` as its callback; null when the template could not be built.
Panel* OpenMissionPanel(Panel* kept, PanelCallback done);
