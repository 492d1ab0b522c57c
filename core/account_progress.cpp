// Progress, stars, missions, achievements and carat grants of the player record.
#include <spdlog/spdlog.h>

#include <limits>
#include <unordered_map>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/saturating.h"
#include "core/save_data_utility.h"

namespace {

// Turns play results and purchases into changes of the account record. Stars and events raise
// achievement counters, a counter that reaches its target sets a success flag, and a separate
// claim turns that flag into carats in m_myjewel. UpdateAchievement and RewardAchievement are the
// two halves of that path: they share the Count, Success and Reward fields, and both end in Save.
// Purchases go another way: they change the balance, store it through SaveGoogleData and then
// notify the balance listeners.
constexpr int kDailyStageStartTarget = 10;
constexpr int kDailyWatchAdTarget = 5;
constexpr int kDailySmallReward = 20;
constexpr int kDailyAllClearReward = 200;
constexpr int kDailyAllClearAfter = 4;  // small daily rewards taken
constexpr int kStageFailReward = 50;
constexpr int kStageContinueReward = 100;
constexpr int kUseItemReward = 100;

// The table row of a stepped achievement, only when it belongs to that kind.
const DBAchievement* Row(const DBMgr* db, int index, AchievementType kind) {
  if (db == nullptr) return nullptr;
  const DBAchievement* row = db->Get<DBAchievement>(index);
  // Without the type check, an index one past the last row of its kind could pick up a row of
  // another kind. Callers take null as "no such step".
  return row != nullptr && row->Type == kind ? row : nullptr;
}

// The old last rows of the stage-clear steps; a player who was paid there waits for more.
bool IsOldLastRow(int index, int base) {
  // Rows count from 1 at base, so base + 82 is row 83. The matches are rows 83, 88, 93, 98, 103,
  // 108 and 113.
  const int row = index - base + 1;
  return row >= 83 && row <= 113 && (row - 83) % 5 == 0;
}

}  // namespace

void Account::SetMapStarData(const StageStar& data, bool _setachievemt) {
  if (StageStar* entry = GetMapStarData(data.stagename)) {
    // A worse result returns before the achievement update; an equal one goes on and adds 0.
    if (data.clearstar < entry->clearstar) return;
    // Only the improvement is added, so a replay does not count a stage twice: going from 1 star
    // to 3 adds 2.
    const int gained = data.clearstar - entry->clearstar;
    m_currentstarcount = SaturatingAdd(m_currentstarcount, gained);
    m_allstarcount = SaturatingAdd(m_allstarcount, gained);
    entry->clearstar = data.clearstar;
  } else {
    if (!mapstars) mapstars.emplace();
    m_currentstarcount = SaturatingAdd(m_currentstarcount, data.clearstar);
    m_allstarcount = SaturatingAdd(m_allstarcount, data.clearstar);
    mapstars->push_back(data);
  }
  // The totals must be changed before this call, because the CollectStar branch copies
  // m_allstarcount. That call also does the saving; with the flag false, saving is left to the
  // caller.
  if (_setachievemt)
    UpdateAchievement(false, AchievementDailyType::None, AchievementType::CollectStar);
}

// Applies the rule of SetMapStarData to a whole list, but neither updates achievements nor saves,
// so the caller has to do both.
void Account::MergeMapStars(const std::vector<StageStar>& entries) {
  if (entries.empty()) return;
  if (!mapstars) mapstars.emplace();
  // Maps a stage name to a position, not a pointer, because push_back below may move the entries.
  std::unordered_map<int, size_t> at;
  at.reserve(mapstars->size() + entries.size());
  // If a name is already in the list twice, emplace keeps the first position, and the later one is
  // left as it is.
  for (size_t i = 0; i < mapstars->size(); ++i) at.emplace((*mapstars)[i].stagename, i);
  for (const StageStar& data : entries) {
    auto found = at.find(data.stagename);
    if (found != at.end()) {
      StageStar& entry = (*mapstars)[found->second];
      if (data.clearstar < entry.clearstar) continue;
      // Widened first, since the difference of two ints can overflow an int.
      const int64_t gained = static_cast<int64_t>(data.clearstar) - entry.clearstar;
      m_currentstarcount = SaturatingAdd(m_currentstarcount, gained);
      m_allstarcount = SaturatingAdd(m_allstarcount, gained);
      entry.clearstar = data.clearstar;
    } else {
      m_currentstarcount = SaturatingAdd(m_currentstarcount, data.clearstar);
      m_allstarcount = SaturatingAdd(m_allstarcount, data.clearstar);
      // Must come before push_back, while size() is still the position the new entry will get. A
      // second entry for the same stage is then compared with this one instead of being appended.
      at.emplace(data.stagename, mapstars->size());
      mapstars->push_back(data);
    }
  }
}

void Account::UpdateAchievement(bool isdaily, AchievementDailyType _updatetype_daily,
                                AchievementType _updatetype) {
  // Returns the new success flag and stops counting once it is set. With a target of 10 and a
  // count from 0, the ninth call gives 9 and false, the tenth 10 and true, and the eleventh
  // changes nothing.
  auto raise = [](bool reached, int& count, int target) {
    if (reached) return true;
    count = SaturatingAdd(count, 1);
    return count >= target;
  };
  if (isdaily) {
    switch (_updatetype_daily) {
      case AchievementDailyType::StageStart:
        Achievement_Daily_StageStart_Success =
            raise(Achievement_Daily_StageStart_Success, Achievement_Daily_StageStart_Count,
                  kDailyStageStartTarget);
        break;
      case AchievementDailyType::ClassicStart:
        Achievement_Daily_ClassicStart_Success =
            raise(Achievement_Daily_ClassicStart_Success, Achievement_Daily_ClassicStart_Count, 1);
        break;
      case AchievementDailyType::Ball100Start:
        Achievement_Daily_Ball100Start_Success =
            raise(Achievement_Daily_Ball100Start_Success, Achievement_Daily_Ball100Start_Count, 1);
        break;
      case AchievementDailyType::WatchAD:
        Achievement_Daily_WatchAD_Success =
            raise(Achievement_Daily_WatchAD_Success, Achievement_Daily_WatchAD_Count,
                  kDailyWatchAdTarget);
        break;
      // DailyAllClear lands here too: its count is raised in RewardAchievement, as the small
      // rewards are taken.
      default:
        break;
    }
  } else {
    const DBMgr* db = Db();
    switch (_updatetype) {
      case AchievementType::StageClear:
        if (const DBAchievement* row =
                Row(db, Achievement_StageClear_Index, AchievementType::StageClear)) {
          // The count is copied from the account's progress, not added to, so calling this twice
          // for one clear does no harm. If Row finds nothing, count and flag keep their old
          // values.
          Achievement_StageClear_Count = Last_ClearStageNum();
          if (!Achievement_StageClear_Success && Achievement_StageClear_Count >= row->Count)
            Achievement_StageClear_Success = true;
        }
        break;
      case AchievementType::CollectStar:
        if (const DBAchievement* row =
                Row(db, Achievement_CollectStar_Index, AchievementType::CollectStar)) {
          Achievement_CollectStar_Count = m_allstarcount;
          if (!Achievement_CollectStar_Success && Achievement_CollectStar_Count >= row->Count)
            Achievement_CollectStar_Success = true;
        }
        break;
      case AchievementType::StageFail:
        // One fail counts one.
        Achievement_StageFail_Success =
            raise(Achievement_StageFail_Success, Achievement_StageFail_Count, kRepeatTarget);
        break;
      case AchievementType::StageContinue:
        // Unlike StageFail, which stops counting while a reward waits, this runs on past the
        // target. The surplus is kept for later claims.
        Achievement_StageContinue_Count = SaturatingAdd(Achievement_StageContinue_Count, 1);
        if (Achievement_StageContinue_Count >= kRepeatTarget)
          Achievement_StageContinue_Success = true;
        break;
      case AchievementType::UseItem:
        Achievement_UseItem_Count = SaturatingAdd(Achievement_UseItem_Count, 1);
        if (Achievement_UseItem_Count >= kRepeatTarget) Achievement_UseItem_Success = true;
        break;
      default:
        break;
    }
  }
  // Runs for every kind, even when the switch changed nothing.
  Save();
}

void Account::RewardAchievement(bool isdaily, AchievementDailyType _updatetype_daily,
                                AchievementType _updatetype) {
  auto pay = [this](int carat) { m_myjewel = SaturatingAdd(m_myjewel, carat); };
  if (isdaily) {
    // Pays a daily mission once: the reward flag blocks a second claim until
    // ResetDailyAchievements clears it.
    auto small = [&](bool success, bool& reward, const char* event) {
      if (!success || reward) return;
      pay(kDailySmallReward);
      reward = true;
      LogEvent(event);
      // Counts rewards taken, not missions reached, so four finished missions with three claimed
      // leave this at 3. Claiming all four and then the all-clear reward pays 4 * 20 + 200 = 280
      // carats.
      Achievement_Daily_AllClear_Count = SaturatingAdd(Achievement_Daily_AllClear_Count, 1);
      if (Achievement_Daily_AllClear_Count >= kDailyAllClearAfter)
        Achievement_Daily_AllClear_Success = true;
    };
    switch (_updatetype_daily) {
      case AchievementDailyType::StageStart:
        small(Achievement_Daily_StageStart_Success, Achievement_Daily_StageStart_Reward,
              "Achievement_Daily_StageStart");
        break;
      case AchievementDailyType::ClassicStart:
        small(Achievement_Daily_ClassicStart_Success, Achievement_Daily_ClassicStart_Reward,
              "Achievement_Daily_ClassicStart");
        break;
      case AchievementDailyType::Ball100Start:
        small(Achievement_Daily_Ball100Start_Success, Achievement_Daily_Ball100Start_Reward,
              "Achievement_Daily_Ball100Start");
        break;
      case AchievementDailyType::WatchAD:
        small(Achievement_Daily_WatchAD_Success, Achievement_Daily_WatchAD_Reward,
              "Achievement_Daily_WatchAD");
        break;
      case AchievementDailyType::DailyAllClear:
        if (Achievement_Daily_AllClear_Success && !Achievement_Daily_AllClear_Reward) {
          pay(kDailyAllClearReward);
          Achievement_Daily_AllClear_Reward = true;
          LogEvent("Achievement_Daily_DailyAllClear");
        }
        break;
      default:
        break;
    }
  } else {
    const DBMgr* db = Db();
    // Pays the current row, then moves index to the next one. The success, index and reward
    // references change the account's own fields; count is only read.
    auto stepped = [&](AchievementType kind, bool& success, int& index, int count, bool& reward,
                       const char* event) {
      const DBAchievement* row = Row(db, index, kind);
      if (!success || reward || row == nullptr) return;
      pay(row->RewardCarat);
      reward = true;
      LogEvent(event);
      // Past the last row the achievement stays paid for good.
      if (row->Index == std::numeric_limits<int>::max()) return;
      // The reward flag opens again only if the next row is of the same kind. Otherwise success
      // and reward both stay true, which is the state RepairAchievementIndexes looks for.
      if (const DBAchievement* next = Row(db, row->Index + 1, kind)) {
        index = next->Index;
        reward = false;
        // The count is a running total and is not reduced by a claim. With a count of 30 and a
        // next row asking for 25, that step can be claimed at once.
        success = count >= next->Count;
      }
    };
    // Has no reward flag to set; each claim takes one target off the count instead. A count of
    // twice the target pays two claims: the first leaves one target and success true, the second
    // leaves 0 and false.
    auto repeating = [&](bool& success, int& count, int carat, const char* event) {
      if (!success) return;
      pay(carat);
      count = SaturatingAdd(count, -kRepeatTarget);
      LogEvent(event);
      success = count >= kRepeatTarget;
    };
    switch (_updatetype) {
      case AchievementType::StageClear:
        stepped(AchievementType::StageClear, Achievement_StageClear_Success,
                Achievement_StageClear_Index, Achievement_StageClear_Count,
                Achievement_StageClear_Reward, "Achievement_Normal_StageClear");
        break;
      case AchievementType::CollectStar:
        stepped(AchievementType::CollectStar, Achievement_CollectStar_Success,
                Achievement_CollectStar_Index, Achievement_CollectStar_Count,
                Achievement_CollectStar_Reward, "Achievement_Normal_CollectStar");
        break;
      case AchievementType::StageFail:
        // The repeating path never sets this flag, but a record that carries it as true is paid
        // nothing.
        if (!Achievement_StageFail_Reward)
          repeating(Achievement_StageFail_Success, Achievement_StageFail_Count, kStageFailReward,
                    "Achievement_Normal_StageFail");
        break;
      case AchievementType::StageContinue:
        if (!Achievement_StageContinue_Reward)
          repeating(Achievement_StageContinue_Success, Achievement_StageContinue_Count,
                    kStageContinueReward, "Achievement_Normal_StageContinue");
        break;
      case AchievementType::UseItem:
        if (!Achievement_UseItem_Reward)
          repeating(Achievement_UseItem_Success, Achievement_UseItem_Count, kUseItemReward,
                    "Achievement_Normal_UseItem");
        break;
      default:
        break;
    }
  }
  Save();
}

// True while a daily reward, the all-clear one included, is reached but not yet taken.
bool Account::Achievement_Tab1_Value_Change() const {
  auto due = [](bool success, bool reward) { return success && !reward; };
  return due(Achievement_Daily_AllClear_Success, Achievement_Daily_AllClear_Reward) ||
         due(Achievement_Daily_StageStart_Success, Achievement_Daily_StageStart_Reward) ||
         due(Achievement_Daily_ClassicStart_Success, Achievement_Daily_ClassicStart_Reward) ||
         due(Achievement_Daily_Ball100Start_Success, Achievement_Daily_Ball100Start_Reward) ||
         due(Achievement_Daily_WatchAD_Success, Achievement_Daily_WatchAD_Reward);
}

// The same test for the lasting achievements. A stepped one that is paid on its last row has both
// flags set and so is not due.
bool Account::Achievement_Tab2_Value_Change() const {
  auto due = [](bool success, bool reward) { return success && !reward; };
  return due(Achievement_StageClear_Success, Achievement_StageClear_Reward) ||
         due(Achievement_StageFail_Success, Achievement_StageFail_Reward) ||
         due(Achievement_CollectStar_Success, Achievement_CollectStar_Reward) ||
         due(Achievement_StageContinue_Success, Achievement_StageContinue_Reward) ||
         due(Achievement_UseItem_Success, Achievement_UseItem_Reward);
}

// Flags and counts have to be cleared together: a success flag left over beside a cleared reward
// flag could be claimed again. Saving is left to the caller.
void Account::ResetDailyAchievements() {
  Achievement_Daily_AllClear_Success = Achievement_Daily_AllClear_Reward = false;
  Achievement_Daily_StageStart_Success = Achievement_Daily_StageStart_Reward = false;
  Achievement_Daily_ClassicStart_Success = Achievement_Daily_ClassicStart_Reward = false;
  Achievement_Daily_Ball100Start_Success = Achievement_Daily_Ball100Start_Reward = false;
  Achievement_Daily_WatchAD_Success = Achievement_Daily_WatchAD_Reward = false;
  Achievement_Daily_AllClear_Count = Achievement_Daily_StageStart_Count = 0;
  Achievement_Daily_ClassicStart_Count = Achievement_Daily_Ball100Start_Count = 0;
  Achievement_Daily_WatchAD_Count = 0;
}

void Account::RepairAchievementIndexes() {
  // Index 0 stands for "no row yet". These defaults come before step_over, which works out the row
  // number from the index.
  if (Achievement_StageClear_Index == 0) Achievement_StageClear_Index = kStageClearBase;
  if (Achievement_StageFail_Index == 0) Achievement_StageFail_Index = kStageFailBase;
  if (Achievement_CollectStar_Index == 0) Achievement_CollectStar_Index = kCollectStarBase;
  if (Achievement_StageContinue_Index == 0) Achievement_StageContinue_Index = kStageContinueBase;
  if (Achievement_UseItem_Index == 0) Achievement_UseItem_Index = kUseItemBase;

  const DBMgr* db = Db();
  auto step_over = [&](AchievementType kind, int base, bool& success, int& index, bool& reward) {
    // Success and reward both true mean that this row has been paid. After the step the row is 84,
    // 89 and so on, which no longer matches, so a second run does nothing.
    if (!success || !reward || !IsOldLastRow(index, base)) return;
    // Only onto a row that exists; otherwise the next start tries again.
    if (Row(db, index + 1, kind) == nullptr) return;
    ++index;
    // Cleared without looking at the count; the next UpdateAchievement of this kind compares the
    // total with the new row.
    success = false;
    reward = false;
  };
  step_over(AchievementType::StageClear, kStageClearBase, Achievement_StageClear_Success,
            Achievement_StageClear_Index, Achievement_StageClear_Reward);
  step_over(AchievementType::CollectStar, kCollectStarBase, Achievement_CollectStar_Success,
            Achievement_CollectStar_Index, Achievement_CollectStar_Reward);
}

void Account::IncreaseCoin(int coin) {
  m_myjewel = SaturatingAdd(m_myjewel, coin);
  m_shopbuyjewel = true;
  SaveGoogleData();
  // Listeners run inside this call, so the balance and m_shopbuyjewel must already be set.
  balance_changed.Notify();
}

void Account::IncreasePackage(int coin) {
  struct Package {
    int carat;
    int thunder;
    int plus;
  };
  // The parameter is a position in this table, not an amount: 0 gives 5000 carats with 15 of each
  // ball, and 2 gives 1100 carats with 5 of each.
  static constexpr Package kPackages[] = {{5000, 15, 15}, {12000, 35, 35}, {1100, 5, 5}};
  if (coin >= 0 && coin <= 2) {
    const Package& p = kPackages[coin];
    m_myjewel = SaturatingAdd(m_myjewel, p.carat);
    m_mythunderballcount = SaturatingAdd(m_mythunderballcount, p.thunder);
    m_myplusballcount = SaturatingAdd(m_myplusballcount, p.plus);
    if (coin == 2) m_startpackbuy = true;
    m_shopbuyjewel = true;
  }
  // Also reached for a value outside 0 to 2, which grants nothing and notifies nobody but still
  // saves.
  SaveGoogleData();
  if (coin >= 0 && coin <= 2) balance_changed.Notify();
}

std::string Account::GetProductName(int _productcode) const {
  struct Name {
    int code;
    const char* english;
    const char* korean;
  };
  static constexpr Name kNames[] = {
      {1, "300 Carat", "300 캐럿"},
      {2, "550 Carat", "550 캐럿"},
      {3, "1200 Carat", "1200 캐럿"},
      {4, "3900 Carat", "3900 캐럿"},
      {5, "7000 Carat", "7000 캐럿"},
      {6, "17000 Carat", "17000 캐럿"},
      {7, "Remove Ads", "광고 제거"},
      {9, "Normal Package", "노멀 패키지"},
      {10, "Special Package", "스폐셜 패키지"},
      {11, "One-Time Limited Package", "1회 한정 패키지"},
  };
  for (const Name& n : kNames) {
    // Any language other than "KR" gets the English name.
    if (n.code == _productcode) return m_LastLanguage == "KR" ? n.korean : n.english;
  }
  // A code missing from the table, such as 8, gives an empty name.
  return {};
}

void Account::SaveGoogleData() {
  // The local save comes first, so it does not depend on there being a cloud hook.
  SaveDataUtility::Save(*this);
  // With no engine running, InstanceOrNull is asked instead, so BuildCloud has to accept null
  // globals.
  const GlobalVariables* globals = zv::Engine::current_or_null() != nullptr
                                       ? GlobalVariables::Instance()
                                       : GlobalVariables::InstanceOrNull();
  SaveDataUtility::m_savestring = SaveDataUtility::BuildCloud(*this, globals).ToJson();
  const auto& save_to_cloud = CurrentAccountHooks().save_to_cloud;
  // The hook may be unset; the text then just stays in m_savestring.
  if (!SaveDataUtility::m_savestring.empty() && save_to_cloud) {
    save_to_cloud(SaveDataUtility::m_savestring);
  }
}
