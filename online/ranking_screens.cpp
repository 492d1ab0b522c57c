/*
 * Opens the ranking screens for callers that know only Panel. Each opener gets a live screen or a
 * fresh copy through Reuse, opens it, then hands over the callback that the screen answers on
 * closing.
 */
#include "online/ranking_screens.h"

#include "core/panel_utility.h"
#include "online/cscroll_bar_flag.h"
#include "online/cscroll_bar_rank_list.h"
#include "online/ui_change_flag_panel.h"
#include "online/ui_rank_create_popup.h"
#include "online/ui_rank_list_panel.h"
#include "platform/engine/component_types.h"

namespace {

// The screen of type T kept in `kept` while it lives in the scene, else a new copy of its
// template (not opened yet).
template <class T>
T* Reuse(const zv::Ref<T>& kept) {
  // A screen whose node is being destroyed can still be reached through the reference, so it is
  // passed over and a new copy is built.
  if (T* screen = kept.get(); screen != nullptr && !screen->node()->is_destroying()) return screen;
  zv::Node* copy = PanelUtility::Instantiate(T::kTemplate);
  if (copy == nullptr) return nullptr;
  T* screen = copy->GetComponent<T>();
  // A template may already carry the component; adding another would leave two on one node.
  return screen != nullptr ? screen : copy->AddComponent<T>();
}

}  // namespace

Panel* OpenNicknamePopup(RankingScreenCallback done) {
  UIRankCreatePopup* popup = Reuse(UIRankCreatePopup::instance);
  if (popup == nullptr) return nullptr;
  popup->Open();
  // SetCallback also puts the answer back to Yes, so a reused screen does not carry over the
  // answer of its last closing.
  popup->SetCallback(std::move(done));
  return popup;
}

Panel* OpenRankList(RankingScreenCallback done) {
  UIRankListPanel* panel = Reuse(UIRankListPanel::instance);
  if (panel == nullptr) return nullptr;
  panel->Open();
  panel->SetCallback(std::move(done));
  return panel;
}

void CloseNicknamePopup() {
  // OnClickResume does nothing on a screen that exists but is not open.
  if (UIRankCreatePopup* popup = UIRankCreatePopup::instance.get()) popup->OnClickResume();
}

void RegisterRankingScreens(zv::ComponentTypes& types) {
  types.Register<UIRankCreatePopup>("UIRankCreatePopup");
  types.Register<UIChangeFlagPanel>("UIChangeFlagPanel");
  types.Register<CScrollBar_Flag>("CScrollBar_Flag");
  types.Register<UIRankListPanel>("UIRankListPanel");
  types.Register<CScrollBar_RankList>("CScrollBar_RankList");
  types.Register<CScrollBar_RankList2>("CScrollBar_RankList2");
}
