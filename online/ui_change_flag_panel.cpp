/*
 * Runs the flag chooser from opening to saving. OpenFor builds or reuses the panel and rewinds its
 * list, a click writes the flag to the Account and redraws the rows, and closing saves before the
 * opener's callback runs.
 */
#include "online/ui_change_flag_panel.h"

#include "core/account.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/wrap_list.h"

zv::Ref<UIChangeFlagPanel> UIChangeFlagPanel::instance;

void UIChangeFlagPanel::Awake() {
  Panel::Awake();
  instance = zv::Ref<UIChangeFlagPanel>(this);
  m_Panel = node()->Find(kScrollView);
  if (m_Panel != nullptr) {
    // Taken before any scrolling, so ScrollSetting can put the view back to this place.
    panelpos = m_Panel->local_position();
    if (auto* view = m_Panel->GetComponent<zv::ScrollView>()) view->momentum_amount = kMomentum;
  }
  zv::Ref<UIChangeFlagPanel> self(this);
  // The handler holds a checked reference, not a bare this, so a click after the panel is gone
  // does nothing.
  ranking_parts::Click(node(), kClose, [self] {
    if (self) self->OnClickResume();
  });
}

bool UIChangeFlagPanel::Open() {
  const bool opened = Panel::Open();
  ScrollSetting();
  return opened;
}

void UIChangeFlagPanel::ScrollSetting() {
  if (m_Panel == nullptr) return;
  if (auto* view = m_Panel->GetComponent<zv::ScrollView>()) {
    // The view returns to its resting place before its scroll position is reset.
    m_Panel->set_local_position(panelpos);
    view->ResetPosition();
  }
  if (auto* list = m_Panel->GetComponentInChildren<zv::WrapList>()) list->SortAndReposition();
}

void UIChangeFlagPanel::RefreshRows() {
  if (m_Panel == nullptr) return;
  if (auto* list = m_Panel->GetComponentInChildren<zv::WrapList>()) {
    for (zv::Node* row : list->rows()) {
      // Each row is given the index it already shows, so the flag marking is redrawn without
      // moving the list.
      if (auto* r = row->GetComponent<zv::ListRow>()) r->UpdateData(r->shown_index);
    }
  }
}

void UIChangeFlagPanel::OnChangeFlag(zv::Node* /*cell*/, int value) {
  // Changes the account in memory only; OnClosed writes it to the save data.
  Account::Instance()->RankingFlag = value;
  RefreshRows();
}

void UIChangeFlagPanel::OnClosed() {
  SaveDataUtility::Save();
}

UIChangeFlagPanel* UIChangeFlagPanel::OpenFor(zv::Ref<UIChangeFlagPanel>& kept,
                                              std::function<void()> closed) {
  ranking_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  // An empty reference covers both a first opening and a chooser that has since been destroyed.
  if (!kept) {
    if (zv::Node* copy = PanelUtility::Instantiate(kTemplate)) {
      auto* chooser = copy->GetComponent<UIChangeFlagPanel>();
      kept = chooser != nullptr ? chooser : copy->AddComponent<UIChangeFlagPanel>();
    }
  }
  UIChangeFlagPanel* chooser = kept.get();
  if (chooser == nullptr) return nullptr;
  // The qualified call bypasses the Open override, which would run ScrollSetting once more.
  chooser->Panel::Open();
  chooser->ScrollSetting();
  // The opener's callback takes no answer, so the result is dropped.
  chooser->SetCallback([closed = std::move(closed)](MessageBox::ResultType) {
    if (closed) closed();
  });
  return chooser;
}
