// The settings' customer-service reward claim: once per opening, the rewards the server keeps
// for the player's id are granted, saved in one write and listed in the notice popup.
#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "menus/game_setting_panel.h"
#include "menus/setting_hooks.h"
#include "online/ad_mgr.h"
#include "online/billing_mgr.h"
#include "platform/os/os_services.h"
#include "platform/ui/localization.h"
#include "screens/panel_helpers.h"

namespace {

// Used where closing the notice needs no follow-up.
void Ignore(MessageBox::ResultType) {}

// The carat codes and what each grants.
void GrantCarat(Account& account, int code) {
  // Indexed directly by the code, with slot 0 as filler: code 1 gives 300 and code 6 gives 17000.
  // The range test below keeps the lookup inside the array.
  static constexpr int kCoins[] = {0, 300, 550, 1200, 3900, 7000, 17000};
  if (code >= 1 && code <= 6) {
    account.IncreaseCoin(kCoins[code]);
  } else if (code == 7) {
    account.m_adfreebuy = true;
    if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_banner();
    // The hook is called only while the lobby scene is active, and it is tested first because it
    // may be empty.
    if (zv::Engine::current().scenes().active_name() == "Title") {
      if (const auto& ad_free = CurrentSettingHooks().ad_free) ad_free();
    }
  } else if (code >= 9 && code <= 11) {
    // Packages count from zero, so codes 9 to 11 become 0 to 2. Code 8 lies between the ranges and
    // ends in the log line below.
    account.IncreasePackage(code - 9);
  } else {
    spdlog::info("customer service: carat reward code {} grants nothing", code);
  }
}

// The achievement-table rows of one kind, by index.
std::vector<const DBAchievement*> Rows(AchievementType kind) {
  // The pointers lead into the table's own records, so the list is good only as long as the table
  // is. Without a manager or a table it stays empty, which the caller has to check.
  std::vector<const DBAchievement*> rows;
  const DBMgr* db = DBMgr::InstanceOrNull();
  const DBRecords* all = db != nullptr ? db->GetAll<DBAchievement>() : nullptr;
  if (all == nullptr) return rows;
  for (const auto& [index, record] : *all) {
    const auto* row = static_cast<const DBAchievement*>(record.get());
    if (row->Type == kind) rows.push_back(row);
  }
  return rows;  // the map keeps them ordered by index
}

// Brings the stage-clear and star-collecting steps to the highest cleared stage: the first
// step whose target lies above it, or the last step reached and paid when none does. A step
// already further on stays where it is.
void CatchUpAchievements(Account& account) {
  const std::vector<const DBAchievement*> clears = Rows(AchievementType::StageClear);
  const std::vector<const DBAchievement*> stars = Rows(AchievementType::CollectStar);
  if (clears.empty() || stars.empty()) {
    spdlog::warn("stage unlock: no achievement table; the achievement steps stay");
    return;
  }
  const int cleared = account.Last_ClearStageNum();
  // This relies on targets that rise with the index. With targets of 10, 20 and 30 and 20 stages
  // cleared, the row for 30 is picked, because a target equal to the cleared stage counts as
  // reached.
  const auto next = std::find_if(clears.begin(), clears.end(), [cleared](const DBAchievement* row) {
    return row->Count > cleared;
  });
  const bool all_reached = next == clears.end();
  const size_t position =
      all_reached ? clears.size() - 1 : static_cast<size_t>(next - clears.begin());
  const int clear_index = clears[position]->Index;
  // The star step follows the position found for the clear step. The star list may be shorter, so
  // the position is held to its last row.
  const int star_index = stars[std::min(position, stars.size() - 1)]->Index;
  // Steps only move forward, and a step that moves starts with its reward and success flags off;
  // flags left from the earlier step would count for the new one.
  if (clear_index > account.Achievement_StageClear_Index) {
    account.Achievement_StageClear_Index = clear_index;
    account.Achievement_StageClear_Reward = false;
    account.Achievement_StageClear_Success = false;
  }
  if (star_index > account.Achievement_CollectStar_Index) {
    account.Achievement_CollectStar_Index = star_index;
    account.Achievement_CollectStar_Reward = false;
    account.Achievement_CollectStar_Success = false;
  }
  // The indexes are settled before these calls, so that both work on the new steps.
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageClear);
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::CollectStar);
  // With every target reached there is no later step to move to, so the last one is marked as
  // reached and paid. This comes after the updates so that these values are the ones that remain.
  if (all_reached && account.Achievement_StageClear_Index == clears.back()->Index) {
    account.Achievement_StageClear_Reward = true;
    account.Achievement_StageClear_Success = true;
  }
  if (all_reached && account.Achievement_CollectStar_Index == stars.back()->Index) {
    account.Achievement_CollectStar_Reward = true;
    account.Achievement_CollectStar_Success = true;
  }
}

}  // namespace

// Raises the player's progress to the given stage and returns true, or returns false with nothing
// changed when the stage is out of range. ApplyRewards uses the result to decide whether the
// reward is listed.
bool GameSettingPanel::CS_StageChange(int changestage) {
  Account& account = *Account::Instance();
  if (changestage < 1 || changestage > account.GetMaxState()) {
    spdlog::warn("customer service: stage reward {} is outside 1..{}; ignored", changestage,
                 account.GetMaxState());
    return false;
  }
  // Lives until the function returns, so the saves made on the way fall within one batch. Called
  // from ApplyRewards, it sits inside that function's own batch.
  SaveDataUtility::SaveBatch one_write;
  // Stars already earned stay (three is the most a stage has); the star gauge is not a
  // stage's business and stays as it was.
  const int gauge = account.m_currentstarcount;
  std::vector<StageStar> stages;
  stages.reserve(static_cast<size_t>(changestage));
  // Stage numbers start at 1: a reward of 3 hands over stages 1, 2 and 3 with three stars each.
  for (int i = 1; i <= changestage; ++i) stages.push_back(StageStar{i, 3});
  account.MergeMapStars(stages);
  account.m_currentstarcount = gauge;
  // Progress is not lowered: with 50 cleared, a reward of 30 leaves it at 50.
  account.lastclearstage = std::max(account.Last_ClearStageNum(), changestage);
  CatchUpAchievements(account);
  SaveDataUtility::Save();
  return true;
}

// Works in two passes, carat rewards first and stage rewards after them, and returns the text for
// the notice. An empty text makes CheckReward show the plain notice instead of the list.
std::string GameSettingPanel::ApplyRewards(const std::vector<TypeValueObj>& rewards) {
  SaveDataUtility::SaveBatch one_write;
  Account& account = *Account::Instance();
  std::string text;
  std::string name;
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (rewards[i].type != "carat") continue;
    GrantCarat(account, rewards[i].value);
    name = account.GetProductName(rewards[i].value);
    if (i == 0) {
      text += name;
    } else if (name.size() >= 2) {
      text += "\n" + name;
    }
  }
  SaveDataUtility::Save();
  // While the settings are open, the lobby's Update reads this flag, refreshes the carat label and
  // clears it.
  account.m_shopbuyjewel = true;
  for (const TypeValueObj& reward : rewards) {
    // A refused stage adds no line and does not set is_CS_StageChange, so it does not cause a
    // return to the lobby.
    if (reward.type != "stage" || !CS_StageChange(reward.value)) continue;
    is_CS_StageChange = true;
    if (!text.empty()) text += "\n";
    text += std::to_string(reward.value) + " " + zv::Localization::Get("stage");
  }
  return text;
}

void GameSettingPanel::CheckReward() {
  panel_helpers::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  if (check_clickcsreward) {
    m_PopupPanel.Open(Ignore, 10);
    return;
  }
  // Set before the network test, so an attempt without a connection also counts as the claim of
  // this opening.
  check_clickcsreward = true;
  if (!zv::OsServices::Current().NetworkReachable()) {
    m_PopupPanel.Open(nullptr, 10);
    return;
  }
  const auto rewards = BillingMgr::Instance()->CheckAndGetReward();
  // A missing answer and an empty list both end as empty text and share the same notice.
  const std::string text = rewards ? ApplyRewards(*rewards) : std::string();
  if (text.empty()) {
    m_PopupPanel.Open(Ignore, 10);
    return;
  }
  zv::Ref<GameSettingPanel> self(this);
  m_PopupPurchasePanel.Open(
      [self](MessageBox::ResultType) {
        if (GameSettingPanel* me = self.get()) me->OnRewardNoticeClosed();
      },
      2, text);
}

// Carats alone need nothing more once the notice closes. After a stage reward the opener is told
// to return to the lobby scene, since the progress shown there has changed.
void GameSettingPanel::OnRewardNoticeClosed() {
  if (!is_CS_StageChange) return;
  result = MessageBox::ResultType::ReturnLobbyScene;
  // The callback is moved out and cleared before the call, so it runs once even if it reaches back
  // into this panel.
  if (PanelCallback done = std::move(callback)) {
    callback = nullptr;
    done(MessageBox::ResultType::ReturnLobbyScene);
  }
}
