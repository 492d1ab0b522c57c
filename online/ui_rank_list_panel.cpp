/*
 * Shows two ranking lists behind a pair of tabs, with one row for the player that is refilled for
 * the tab in view. Awake finds the nodes, and Open and ShowTab switch them on or off and then
 * start the DelayOpen routines. Those routines work in timed steps: ScrollReset puts the lists
 * back in place, ScrollReset2 wraps their content, and FillOwnRow writes the player's row from the
 * reply kept by the ranking manager. Both tabs write to the same row widgets, so the routine that
 * fills last decides what they show.
 */
#include "online/ui_rank_list_panel.h"
#include "online/ranking_mgr.h"

#include "core/account.h"
#include "core/sound_manager.h"
#include "online/rank_row.h"
#include "online/ranking_records.h"
#include "online/ui_change_flag_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "platform/ui/wrap_list.h"

zv::Ref<UIRankListPanel> UIRankListPanel::instance;

namespace {

constexpr const char* kBase = "Group_Content/Sprite_Background/";

std::string Path(const char* below) {
  return std::string(kBase) + below;
}

void SetLocalY(zv::Node* node, float y) {
  if (node != nullptr) node->set_local_position({0.0f, y, 0.0f});
}

// The kept reply's own row of one list; a zero row (no place) when there is no reply.
RankDataInfo2 MyRankOf(bool global) {
  const auto& reply = RankingMgr::Instance()->state().m_Receive_SendServer_RequestRankList_Data;
  if (!reply) return {};
  return global ? reply->RankDataInfo.MyRank : reply->RankDataInfo_MyCountry.MyRank;
}

}  // namespace

using ranking_parts::Under;

void UIRankListPanel::Awake() {
  Panel::Awake();
  instance = zv::Ref<UIRankListPanel>(this);
  zv::Node* n = node();
  m_mynickname_label = Under<zv::Label>(n, Path("NickNameBG_Input/name"));
  m_myrank_label = Under<zv::Label>(n, Path("NickNameBG_Input/rank"));
  m_mystagescore_label = Under<zv::Label>(n, Path("NickNameBG_Input/stage_value"));
  m_mystarscore_label = Under<zv::Label>(n, Path("NickNameBG_Input/star_value"));
  m_myflag_texture = Under<zv::Sprite>(n, Path("NickNameBG_Input/flag"));
  m_mybg_sprite = Under<zv::Sprite>(n, Path("NickNameBG_Input/bg"));
  m_reflashcover = n->Find(Path("NickNameBG_Input/cover"));
  m_Panel_global = n->Find(Path("inner_Background_global/Panel_Stage"));
  m_Panel_region = n->Find(Path("inner_Background_region/Panel_Stage"));
  m_Panel_global_bg = n->Find(Path("inner_Background_global"));
  m_Panel_region_bg = n->Find(Path("inner_Background_region"));
  m_toggle_global = Under<zv::Toggle>(n, Path("tap/btn_global"));
  m_toggle_region = Under<zv::Toggle>(n, Path("tap/btn_region"));
  m_toggle_global_trans = n->Find(Path("tap/btn_global/sprite"));
  m_toggle_region_trans = n->Find(Path("tap/btn_region/sprite"));
  m_toggle_global_cover = n->Find(Path("tap/btn_global/sprite/cover"));
  m_toggle_region_cover = n->Find(Path("tap/btn_region/sprite/cover"));
  if (m_Panel_global != nullptr) {
    // Read once here, before this panel moves the lists; ScrollReset later returns both views to
    // this place, the country list included.
    panelpos = m_Panel_global->local_position();
    _scrollview_global = m_Panel_global->GetComponent<zv::ScrollView>();
  }
  if (m_Panel_region != nullptr)
    _scrollview_region = m_Panel_region->GetComponent<zv::ScrollView>();

  zv::Ref<UIRankListPanel> self(this);
  if (m_toggle_global != nullptr)
    m_toggle_global->on_change.push_back([self](bool v) {
      if (self) self->OnToggleClick(v);
    });
  if (m_toggle_region != nullptr)
    m_toggle_region->on_change.push_back([self](bool v) {
      if (self) self->OnToggleClick2(v);
    });
  ranking_parts::Click(n, Path("Button_close"), [self] {
    if (self) self->OnClickResume();
  });
  ranking_parts::Click(n, Path("Button_flag"), [self] {
    if (self) self->ChangeFlag();
  });
}

bool UIRankListPanel::Open() {
  const bool opened = Panel::Open();
  ranking_parts::SetActive(m_Panel_global, true);
  ranking_parts::SetActive(m_Panel_region, true);
  ranking_parts::SetActive(m_Panel_global_bg, true);
  // The toggles, covers and tab heights are set one by one to the state that ShowTab(true) would
  // give them, without its click sound.
  if (m_toggle_global != nullptr) m_toggle_global->Set(true, true);
  if (m_toggle_region != nullptr) m_toggle_region->Set(false, true);
  ranking_parts::SetActive(m_toggle_global_cover, false);
  ranking_parts::SetActive(m_toggle_region_cover, true);
  SetLocalY(m_toggle_global_trans, 0.0f);
  SetLocalY(m_toggle_region_trans, kUnselectedTabDrop);
  // The global routine fills the player's row after two waits, 0.02 s; the country routine needs a
  // third wait before it decides whether to fill the row or hide its list.
  StartRoutine(DelayOpen_global());
  StartRoutine(DelayOpen_region());
  return opened;
}

// Switches the chosen side on and the other side off, so one list is in view at a time. For the
// country tab, global is false: its cover goes off and its sprite rises to 0, while the global
// sprite drops to -8 and is covered.
void UIRankListPanel::ShowTab(bool global) {
  ranking_parts::SetActive(global ? m_Panel_global_bg : m_Panel_region_bg, true);
  ranking_parts::SetActive(global ? m_Panel_global : m_Panel_region, true);
  ranking_parts::SetActive(global ? m_Panel_region_bg : m_Panel_global_bg, false);
  ranking_parts::SetActive(global ? m_Panel_region : m_Panel_global, false);
  ranking_parts::SetActive(m_toggle_global_cover, !global);
  ranking_parts::SetActive(m_toggle_region_cover, global);
  SetLocalY(m_toggle_global_trans, global ? 0.0f : kUnselectedTabDrop);
  SetLocalY(m_toggle_region_trans, global ? kUnselectedTabDrop : 0.0f);
  // Started after the chosen panel is active, so the layout steps run on a list that is switched
  // on.
  StartRoutine(global ? DelayOpen_global() : DelayOpen_region());
  ranking_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void UIRankListPanel::OnToggleClick(bool value) {
  // A change to false is ignored; the tab that turns on does the work for both, so one switch runs
  // ShowTab once.
  if (value) ShowTab(true);
}

void UIRankListPanel::OnToggleClick2(bool value) {
  if (value) ShowTab(false);
}

void UIRankListPanel::ScrollReset() {
  // Both views are reset whichever tab is in view; a view that was not found is skipped.
  for (zv::ScrollView* view : {_scrollview_global, _scrollview_region}) {
    if (view == nullptr) continue;
    zv::Node* panel = view->node();
    const zv::Vec3 at = panel->local_position();
    // The move is relative, so it is the resting place minus the present one: with a rest at y 0
    // and a panel at y 120, the view moves by -120.
    view->MoveRelative({panelpos.x - at.x, panelpos.y - at.y});
    view->ResetPosition();  // also stops any motion
    view->momentum_amount = kMomentum;
    if (auto* list = panel->GetComponentInChildren<zv::WrapList>(true)) list->SortAndReposition();
  }
}

// Runs one wait after ScrollReset, because it wraps the lists that ScrollReset has just sorted and
// repositioned. Each list gets ten passes in a row within the same step.
void UIRankListPanel::ScrollReset2() {
  for (zv::ScrollView* view : {_scrollview_global, _scrollview_region}) {
    if (view == nullptr) continue;
    if (auto* list = view->node()->GetComponentInChildren<zv::WrapList>(true))
      for (int i = 0; i < 10; ++i) list->WrapContent();
  }
}

void UIRankListPanel::FillOwnRow(const RankDataInfo2& mine) {
  // Gathers the labels and sprites found in Awake into the parts that rank_row fills; the cover is
  // passed beside them.
  RankRowParts parts;
  parts.name = m_mynickname_label;
  parts.rank = m_myrank_label;
  parts.stage = m_mystagescore_label;
  parts.star = m_mystarscore_label;
  parts.flag = m_myflag_texture;
  parts.bg = m_mybg_sprite;
  rank_row::FillOwnRow(parts, m_reflashcover, mine);
}

zv::Routine UIRankListPanel::DelayOpen_global() {
  co_await zv::WaitSeconds(kFillWait);
  ScrollReset();
  co_await zv::WaitSeconds(kFillWait);
  ScrollReset2();
  // The reply is read only now, after the waits, so the row shows what the manager holds at this
  // moment. Without a reply it gets a zero row.
  FillOwnRow(MyRankOf(true));
}

zv::Routine UIRankListPanel::DelayOpen_region() {
  co_await zv::WaitSeconds(kFillWait);
  ScrollReset();
  co_await zv::WaitSeconds(kFillWait);
  ScrollReset2();
  co_await zv::WaitSeconds(kFillWait);
  // This routine serves both Open and the country tab, and the toggle tells them apart. After Open
  // the global tab is on, so the country list is hidden once its layout steps are done; after a
  // switch to the country tab the player's row is filled instead.
  if (m_toggle_region != nullptr && m_toggle_region->value) {
    FillOwnRow(MyRankOf(false));
  } else {
    ranking_parts::SetActive(m_Panel_region, false);
    ranking_parts::SetActive(m_Panel_region_bg, false);
  }
}

void UIRankListPanel::ChangeFlag() {
  zv::Ref<UIRankListPanel> self(this);
  UIChangeFlagPanel::OpenFor(m_ChangeFlagpanel, [self] {
    // Only the flag sprite is redrawn; the rest of the row and the lists stay as they are.
    if (self) ranking_parts::SetFlag(self->m_myflag_texture, Account::Instance()->RankingFlag);
  });
}
