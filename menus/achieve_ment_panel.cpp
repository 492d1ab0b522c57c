/*
 * Two constant tables describe the ten rows through pointers to Account members, so one refresh
 * function and one claim test serve them all. Opening the panel refreshes both tabs from the
 * account, which also finds out whether anything is claimable; that decides the notice marks and
 * may decide the tab shown. A claim goes through the account first, then the reward popup, the
 * save and a fresh pass over the tab. The per-frame update separately waits for the account's flag
 * that a video raise is due.
 */
#include "menus/achieve_ment_panel.h"

#include <string>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/panel_parts.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "online/firebase_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"

namespace {

using panel_parts::PlayEffect;
using panel_parts::Under;

constexpr const char* kTabs = "Group_Content/Sprite_Background/";

// What a row reads in the record and how it shows and pays its progress.
struct RowSpec {
  bool Account::*success;
  int Account::*count;
  bool Account::*reward;
  // Each row sets one of these two and leaves the other None; daily being None is how the gauge
  // and label code recognises an achievement row.
  AchievementDailyType daily;
  AchievementType normal;
  int target;           // the fixed target; 0: the table record's Count
  float unit;           // gauge pixels per count (fixed targets)
  int pays;             // carat of the claim; 0: the table record's RewardCarat
  bool video;           // the claim offers the raise to 100
  int Account::*index;  // the table row (achievements 1 and 3), else null
};

// For each row target times unit is the full gauge of 266 pixels, for example 10 x 26.6 or 5 x
// 53.2, so a changed target needs a new unit. The order must match the groups in the panel
// template, because row i is bound to Group_(i+1).
constexpr RowSpec kDaily[5] = {
    {&Account::Achievement_Daily_AllClear_Success, &Account::Achievement_Daily_AllClear_Count,
     &Account::Achievement_Daily_AllClear_Reward, AchievementDailyType::DailyAllClear,
     AchievementType::None, 4, 66.5f, 200, false, nullptr},
    {&Account::Achievement_Daily_StageStart_Success, &Account::Achievement_Daily_StageStart_Count,
     &Account::Achievement_Daily_StageStart_Reward, AchievementDailyType::StageStart,
     AchievementType::None, 10, 26.6f, 20, true, nullptr},
    {&Account::Achievement_Daily_ClassicStart_Success,
     &Account::Achievement_Daily_ClassicStart_Count,
     &Account::Achievement_Daily_ClassicStart_Reward, AchievementDailyType::ClassicStart,
     AchievementType::None, 1, 266.0f, 20, true, nullptr},
    {&Account::Achievement_Daily_Ball100Start_Success,
     &Account::Achievement_Daily_Ball100Start_Count,
     &Account::Achievement_Daily_Ball100Start_Reward, AchievementDailyType::Ball100Start,
     AchievementType::None, 1, 266.0f, 20, true, nullptr},
    {&Account::Achievement_Daily_WatchAD_Success, &Account::Achievement_Daily_WatchAD_Count,
     &Account::Achievement_Daily_WatchAD_Reward, AchievementDailyType::WatchAD,
     AchievementType::None, 5, 53.2f, 20, true, nullptr},
};

// The repeating achievements fill their gauge past 29 of 30.
constexpr float kRepeatUnit = 8.866667f;

// The rows with an index pointer take target and reward from their DBAchievement record, so their
// zeros for target, unit and pays are placeholders. The other three use the fixed numbers given
// here.
constexpr RowSpec kNormal[5] = {
    {&Account::Achievement_StageClear_Success, &Account::Achievement_StageClear_Count,
     &Account::Achievement_StageClear_Reward, AchievementDailyType::None,
     AchievementType::StageClear, 0, 0.0f, 0, false, &Account::Achievement_StageClear_Index},
    {&Account::Achievement_StageFail_Success, &Account::Achievement_StageFail_Count,
     &Account::Achievement_StageFail_Reward, AchievementDailyType::None, AchievementType::StageFail,
     30, kRepeatUnit, 50, false, nullptr},
    {&Account::Achievement_CollectStar_Success, &Account::Achievement_CollectStar_Count,
     &Account::Achievement_CollectStar_Reward, AchievementDailyType::None,
     AchievementType::CollectStar, 0, 0.0f, 0, false, &Account::Achievement_CollectStar_Index},
    {&Account::Achievement_StageContinue_Success, &Account::Achievement_StageContinue_Count,
     &Account::Achievement_StageContinue_Reward, AchievementDailyType::None,
     AchievementType::StageContinue, 30, kRepeatUnit, 100, false, nullptr},
    {&Account::Achievement_UseItem_Success, &Account::Achievement_UseItem_Count,
     &Account::Achievement_UseItem_Reward, AchievementDailyType::None, AchievementType::UseItem, 30,
     kRepeatUnit, 100, false, nullptr},
};

void SetActive(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

void Log(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

// Null has two meanings here: the row has fixed numbers, or its record could not be had. Callers
// tell them apart by testing spec.index.
const DBAchievement* TableRow(const RowSpec& spec, const Account& account) {
  if (spec.index == nullptr) return nullptr;
  const DBMgr* db = DBMgr::InstanceOrNull();
  return db != nullptr ? db->Get<DBAchievement>(account.*spec.index) : nullptr;
}

// Pixels of the gauge, truncated toward zero.
int GaugeWidth(const RowSpec& spec, int n, int table_target) {
  const float full = AchieveMentPanel::kGaugeWidth;
  // Table rows scale by the record's target: 10 of 40 gives 266 / 40 x 10 = 66.5, cut to 66.
  // Returning first when the target is reached caps the bar and keeps a target of 0 out of the
  // division.
  if (spec.index != nullptr) {
    if (n >= table_target) return static_cast<int>(full);
    return static_cast<int>(full / static_cast<float>(table_target) * static_cast<float>(n));
  }
  // Repeating rows are capped at the full width from count 30 on; at 29 the product is 257.13,
  // shown as 257.
  if (spec.daily == AchievementDailyType::None && n > spec.target - 1)
    return static_cast<int>(full);
  return static_cast<int>(spec.unit * static_cast<float>(n));
}

// Refreshes one row; false when it is not claimable.
bool RefreshRow(AchieveMentPanel_ItemData& row, const RowSpec& spec, const Account& account) {
  const DBAchievement* record = TableRow(spec, account);
  if (spec.index != nullptr && record == nullptr) return false;  // left as it was
  const bool success = account.*spec.success, paid = account.*spec.reward;
  const bool claimable = success && !paid;
  if (row.m_collider != nullptr) row.m_collider->disabled = !claimable;
  SetActive(row.m_reward_nook_btnobj, !claimable);
  // A claimable row does not touch its cover; otherwise the cover shows only when the row is both
  // reached and paid.
  if (!claimable) SetActive(row.m_coverobj, success && paid);
  if (record != nullptr) {
    // This comes down to !paid: the reward stays visible until it has been collected, whether or
    // not the target is reached.
    const bool show_reward = claimable || !paid;
    if (row.m_reward_label != nullptr) row.m_reward_label->node()->SetActive(show_reward);
    if (row.m_reward_carat_sprite != nullptr)
      row.m_reward_carat_sprite->node()->SetActive(show_reward);
  }
  const int n = account.*spec.count;
  const int target = record != nullptr ? record->Count : spec.target;
  if (row.m_gauge_bar != nullptr) {
    zv::Node* bar = row.m_gauge_bar->node();
    // An empty gauge is hidden instead of being given width 0; the width is set again once the
    // count leaves 0.
    if (n == 0) {
      bar->SetActive(false);
    } else {
      if (!bar->active_self()) bar->SetActive(true);
      row.m_gauge_bar->width = static_cast<float>(GaugeWidth(spec, n, target));
    }
  }
  if (row.m_gauge_label != nullptr)
    row.m_gauge_label->text = std::to_string(n) + "/" + std::to_string(target);
  // Daily rows keep the reward text of the template; only achievement rows have it written, since
  // a table row's amount depends on its current record.
  if (spec.daily == AchievementDailyType::None && row.m_reward_label != nullptr)
    row.m_reward_label->text =
        "x" + std::to_string(record != nullptr ? record->RewardCarat : spec.pays);
  return claimable;
}

bool Claimable(const RowSpec& spec, const Account& account) {
  return account.*spec.success && !(account.*spec.reward);
}

}  // namespace

// A null group is accepted: the two plain nodes become null, and the refresh code checks each
// control before using it.
void AchieveMentPanel_ItemData::Bind(zv::Node* group) {
  m_collider = Under<zv::PressTarget>(group, "Labe_Background");
  m_gauge_bar = Under<zv::Sprite>(group, "gauge/bar");
  m_gauge_label = Under<zv::Label>(group, "gauge/Label");
  m_coverobj = group != nullptr ? group->Find("cover") : nullptr;
  m_reward_nook_btnobj = group != nullptr ? group->Find("Labe_Background/bg1") : nullptr;
  m_reward_label = Under<zv::Label>(group, "Labe_Background/Label");
  m_reward_carat_sprite = Under<zv::Sprite>(group, "Labe_Background/catat");
}

void AchieveMentPanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  const std::string tabs = kTabs;
  m_toggle1 = Under<zv::Toggle>(root, tabs + "btn_dailymission");
  m_toggle2 = Under<zv::Toggle>(root, tabs + "btn_Achievements");
  m_togglback1_img = root->Find(tabs + "btn_dailymission/on");
  m_togglback1_img_off = root->Find(tabs + "btn_dailymission/off");
  m_Tab1_notice = root->Find(tabs + "btn_dailymission/img_notice");
  m_togglback2_img = root->Find(tabs + "btn_Achievements/on");
  m_togglback2_img_off = root->Find(tabs + "btn_Achievements/off");
  m_Tab2_notice = root->Find(tabs + "btn_Achievements/img_notice");
  m_griditem1 = root->Find("Group_Content/Grid_Item1");
  m_griditem2 = root->Find("Group_Content/Grid_Item2");

  // The handlers keep this reference and test it before each call, so a press or toggle does
  // nothing once the reference is empty.
  zv::Ref<AchieveMentPanel> self(this);
  for (int i = 0; i < 5; ++i) {
    const std::string group = "Drag contents/Group_" + std::to_string(i + 1);
    // Clears pointers from an earlier binding before the controls are looked up again.
    DailyList[i] = {};
    NormalList[i] = {};
    DailyList[i].Bind(m_griditem1 != nullptr ? m_griditem1->Find(group) : nullptr);
    NormalList[i].Bind(m_griditem2 != nullptr ? m_griditem2->Find(group) : nullptr);
    if (DailyList[i].m_collider != nullptr)
      DailyList[i].m_collider->on_click.push_back([self, i] {
        if (self) self->OnClick_Reward_Daily(i);
      });
    if (NormalList[i].m_collider != nullptr)
      NormalList[i].m_collider->on_click.push_back([self, i] {
        if (self) self->OnClick_Reward_Normal(i);
      });
  }
  if (m_toggle1 != nullptr)
    m_toggle1->on_change.push_back([self](bool value) {
      if (self) self->OnToggleClick(value);
    });
  if (m_toggle2 != nullptr)
    m_toggle2->on_change.push_back([self](bool value) {
      if (self) self->OnToggleClick2(value);
    });
  if (auto* close = Under<zv::PressTarget>(root, "Group_Content/Button_close"))
    close->on_click.push_back([self] {
      if (self) self->PanelClose();
    });
}

bool AchieveMentPanel::Open(int togglevalue) {
  Panel::Open();  // already open: still refreshed
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  Log("shop_open");
  // Both flags must be cleared before the refreshes, which only ever raise them; otherwise a
  // reward claimed earlier would still light the notice.
  m_daily_isclear = false;
  m_normal_isclear = false;
  result = MessageBox::ResultType::No;
  Tab1_Value_Change();
  Tab2_Value_Change();
  ChangeNotice();
  bool daily;
  if (togglevalue == 2) {
    daily = false;
  } else if (togglevalue == 1) {
    // The daily tab is preferred; achievements come up only when they alone have something to
    // claim. With both or neither claimable, daily is shown.
    daily = m_daily_isclear || !m_normal_isclear;
  } else {
    // Any value other than 1 or 2 refreshes the rows but leaves the current tab as it is.
    return true;
  }
  if (m_toggle1 != nullptr) m_toggle1->Set(daily);
  if (m_toggle2 != nullptr) m_toggle2->Set(!daily);
  // Called directly so that the shown tab does not depend on Set running the toggle handlers.
  ShowTab(daily);
  return true;
}

void AchieveMentPanel::ShowTab(bool daily) {
  SetActive(m_griditem1, daily);
  SetActive(m_griditem2, !daily);
  SetActive(m_togglback1_img, daily);
  SetActive(m_togglback1_img_off, !daily);
  SetActive(m_togglback2_img, !daily);
  SetActive(m_togglback2_img_off, daily);
}

bool AchieveMentPanel::Close() {
  // Set before the base class closes, replacing the No from Open, so that whatever runs during the
  // close sees Yes.
  result = MessageBox::ResultType::Yes;
  return PopupPanel::Close();
}

void AchieveMentPanel::PanelClose() {
  if (!isOpened) return;
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void AchieveMentPanel::OnToggleClick(bool value) {
  // The toggle being switched off reports too; ignoring it leaves the tab change and its sound to
  // the one switched on.
  if (!value) return;
  ShowTab(true);
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void AchieveMentPanel::OnToggleClick2(bool value) {
  if (!value) return;
  ShowTab(false);
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void AchieveMentPanel::Tab1_Value_Change() {
  const Account& account = *Account::Instance();
  for (int i = 0; i < 5; ++i)
    if (RefreshRow(DailyList[i], kDaily[i], account)) m_daily_isclear = true;
}

void AchieveMentPanel::Tab2_Value_Change() {
  const Account& account = *Account::Instance();
  for (int i = 0; i < 5; ++i)
    if (RefreshRow(NormalList[i], kNormal[i], account)) m_normal_isclear = true;
}

void AchieveMentPanel::ChangeNotice() {
  SetActive(m_Tab1_notice, m_daily_isclear);
  SetActive(m_Tab2_notice, m_normal_isclear);
}

void AchieveMentPanel::OnClick_Reward_Daily(int row) {
  if (row < 0 || row >= 5) return;
  Account& account = *Account::Instance();
  const RowSpec& spec = kDaily[row];
  // Checked against the account again, not the button state, so a press on a row that is unreached
  // or already paid gives nothing.
  if (!Claimable(spec, account)) return;
  account.RewardAchievement(true, spec.daily, AchievementType::None);
  RewardPopup(spec.pays, spec.video);
  // Saving comes after RewardAchievement so that the saved record includes the claim.
  SaveDataUtility::Save();
  // Lowered first because the refresh can only raise it; it comes back if another daily row is
  // still claimable.
  m_daily_isclear = false;
  Tab1_Value_Change();
  ChangeNotice();
}

void AchieveMentPanel::OnClick_Reward_Normal(int row) {
  if (row < 0 || row >= 5) return;
  Account& account = *Account::Instance();
  const RowSpec& spec = kNormal[row];
  if (!Claimable(spec, account)) return;
  // The amount of the step being completed, read before the claim moves the row on.
  const DBAchievement* record = TableRow(spec, account);
  const int pays = record != nullptr ? record->RewardCarat : spec.pays;
  account.RewardAchievement(false, AchievementDailyType::None, spec.normal);
  // For a table row whose record is missing there is no amount to show, so the popup and the save
  // are skipped.
  if (spec.index == nullptr || record != nullptr) {
    RewardPopup(pays, false);
    SaveDataUtility::Save();
  }
  m_normal_isclear = false;
  Tab2_Value_Change();
  ChangeNotice();
}

// Only presents the reward; the claim itself has already gone through Account. The callback
// captures nothing and fetches the account anew, so it does not need this panel when the popup is
// answered.
void AchieveMentPanel::RewardPopup(int rewardvalue, bool doubleon) {
  PlayEffect(SoundManager::EffectType::sound_reward);
  OpenRewardObj(
      m_rewardobj,
      [](MessageBox::ResultType r) {
        if (r != MessageBox::ResultType::Yes) return;
        Account& account = *Account::Instance();
        account.m_shopbuyjewel = true;
        account.m_clear_reflash_carat = true;
        account.balance_changed.Notify();
      },
      std::to_string(rewardvalue), doubleon, 9, "100");
}

void AchieveMentPanel::Update() {
  Account& account = *Account::Instance();
  // Polled every frame; the flag on the account is the only signal that a raise is due.
  if (!account.m_videoviewmore_achievement) return;
  // Adds the 80 that turn the 20 already paid into the promised 100.
  account.m_myjewel += kVideoRaiseRest;
  SaveDataUtility::Save();
  Tab1_Value_Change();
  ChangeNotice();
  // Must be cleared in the same pass, or the next frame would pay another 80.
  account.m_videoviewmore_achievement = false;
  Log("ad_achievement_daily_get");
  account.m_shopbuyjewel = true;
  account.m_clear_reflash_carat = true;
  account.m_videoview_clear = false;
  account.balance_changed.Notify();
  // The lobby's hook runs only while the Title scene is active and only if the lobby has set it.
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine != nullptr && engine->scenes().active_name() == "Title" && ResetTitleAD)
    ResetTitleAD();
}

Panel* OpenMissionPanel(Panel* kept, PanelCallback done) {
  // The cast gives null both for no panel and for a panel of another kind, and either case builds
  // a new one. Callers should keep the returned pointer, which may differ from the one passed in.
  auto* panel = dynamic_cast<AchieveMentPanel*>(kept);
  if (panel == nullptr)
    panel = PanelUtility::CreatePanel<AchieveMentPanel>(AchieveMentPanel::kTemplate);
  if (panel == nullptr) return nullptr;
  panel->Open(1);
  panel->SetCallback(std::move(done));
  return panel;
}
