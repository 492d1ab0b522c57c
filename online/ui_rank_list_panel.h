#pragma once
// The rank list (template "Panel_RankList"): the global list and the list of the player's
// country of the kept rank-list reply, one tab each, with the player's own row above them.
// Every opening lays both lists out afresh; the flag button opens the flag chooser.
#include "online/ranking_panel.h"

namespace zv {
class Label;
class ScrollView;
class Sprite;
class Toggle;
}  // namespace zv
struct RankDataInfo2;
class UIChangeFlagPanel;

class UIRankListPanel : public RankingPanel {
 public:
  static constexpr const char* kTemplate = "Panel_RankList";
  static constexpr float kFillWait = 0.01f;  // scaled seconds between the fill steps
  static constexpr float kMomentum = 80.0f;
  static constexpr float kUnselectedTabDrop = -8.0f;

  // The rank list made last, which the openers open again.
  static zv::Ref<UIRankListPanel> instance;

  zv::Label* m_mynickname_label = nullptr;
  zv::Label* m_myrank_label = nullptr;
  zv::Label* m_mystagescore_label = nullptr;
  zv::Label* m_mystarscore_label = nullptr;
  zv::Sprite* m_myflag_texture = nullptr;
  zv::Sprite* m_mybg_sprite = nullptr;
  zv::Node* m_reflashcover = nullptr;
  zv::Ref<UIChangeFlagPanel> m_ChangeFlagpanel;
  zv::Node* m_Panel_global = nullptr;
  zv::Node* m_Panel_region = nullptr;
  zv::Vec3 panelpos;  // where both lists rest (their place in the template)
  zv::ScrollView* _scrollview_global = nullptr;
  zv::ScrollView* _scrollview_region = nullptr;
  zv::Toggle* m_toggle_global = nullptr;
  zv::Toggle* m_toggle_region = nullptr;
  zv::Node* m_toggle_global_trans = nullptr;
  zv::Node* m_toggle_region_trans = nullptr;
  zv::Node* m_Panel_global_bg = nullptr;
  zv::Node* m_Panel_region_bg = nullptr;
  zv::Node* m_toggle_global_cover = nullptr;
  zv::Node* m_toggle_region_cover = nullptr;

  void Awake() override;
  // The global tab on, both lists laid out, the country list then hidden.
  bool Open() override;

  void OnToggleClick(bool value);
  void OnToggleClick2(bool value);
  void ChangeFlag();
  void ScrollReset();
  void ScrollReset2();
  zv::Routine DelayOpen_global();
  zv::Routine DelayOpen_region();

 private:
  void ShowTab(bool global);
  void FillOwnRow(const RankDataInfo2& mine);
};
