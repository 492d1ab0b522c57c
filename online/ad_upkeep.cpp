// The per-frame housekeeping of the run and the boot tasks that outlive the boot scene, on
// the advertisement manager because it is the one component alive from the consent scene on.
#include <cmath>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "online/push_mgr.h"
#include "platform/engine/engine.h"

namespace {

const std::string& ActiveSceneName() {
  static const std::string none;
  zv::Engine* engine = zv::Engine::current_or_null();
  return engine != nullptr ? engine->scenes().active_name() : none;
}

}  // namespace

void AdMgr::Update() {
  const zv::Time& time = zv::Engine::current().time();
  if (service_) service_->Update(time.unscaled_delta);
  Account* account = Account::InstanceOrNull();
  if (account == nullptr) return;
  CountRewards(*account);
  AddPlayTime(*account, time.delta);
  // One reading of the clock serves the frame's checks.
  const DateTime now = DateTime::Now();
  CancelDueReminders(*account, now);
  CheckDayChange(*account, now);
}

void AdMgr::CountRewards(Account& account) {
  if (!Success_RewardAd) return;
  Success_RewardAd = false;
  ++account.RewardAD_Count;
  ++account.useRewardCounter;
  const char* milestone = account.RewardAD_Count == 20    ? "Ads_Reward_20"
                          : account.RewardAD_Count == 50  ? "Ads_Reward_50"
                          : account.RewardAD_Count == 100 ? "Ads_Reward_100"
                                                          : nullptr;
  if (milestone != nullptr) {
    if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(milestone);
  }
}

void AdMgr::AddPlayTime(Account& account, float delta) {
  if (!account.m_playtime_checkstart) return;
  // A value written by someone else (a load, a restore) is taken up as the new base.
  if (account.m_playtime != playtime_written_) playtime_total_ = account.m_playtime;
  playtime_total_ += delta;
  account.m_playtime = static_cast<float>(playtime_total_);
  playtime_written_ = account.m_playtime;
}

void AdMgr::CancelDueReminders(Account& account, DateTime now) {
  currenttime = now;
  const int64_t now_ticks = now.ticks();
  for (int slot = 1; slot <= Account::kReminderSlots; ++slot) {
    if (!account.NotiPushOn(slot)) continue;
    const int64_t left = account.NotiTime(slot).ticks() - now_ticks;
    noti_time_ticks[slot - 1] = left;
    if (left < 10 * DateTime::kTicksPerSecond) CancelReminder(account, slot);
  }
}

void AdMgr::CancelReminder(Account& account, int slot) {
  if (PushMgr* push = PushMgr::InstanceOrNull()) push->CancelNotification(account.Noti(slot));
  account.NotiPushOn(slot) = false;
}

void AdMgr::CheckDayChange(Account& account, DateTime now) {
  // The date test comes before the scene test: it is the cheaper one, and neither changes
  // anything.
  GlobalVariables* globals = GlobalVariables::InstanceOrNull();
  if (globals == nullptr || !globals->IsInitialized()) return;
  const DateTime server_now = globals->EstimatedServerTimeAt(now);
  if (!globals->CheckAttendance(server_now)) return;
  const std::string& scene = ActiveSceneName();
  if (scene != "Title" && scene != "Game") return;
  if (account.m_firstAttendance) {
    account.m_firstAttendance = false;
    return;
  }
  if (globals->SetAttendance(server_now)) {
    ResetDaily();
    SaveDataUtility::Save();
  }
}

void AdMgr::ResetDaily() {
  Account::Instance()->ResetDailyAchievements();
  const std::string scene = ActiveSceneName();
  if (scene != "Title" && scene != "Game") return;
  if (auto& refresh = CurrentAdMgrHooks().refresh_missions) refresh(scene);
}

void AdMgr::LoadData_stage() {
  StartRoutine(check_stage());
}

zv::Routine AdMgr::check_stage() {
  std::optional<Save_Stage> stage = SaveDataUtility::Load_Stage("SaveData_Stage");
  if (!stage) co_return;
  Account& account = *Account::Instance();
  FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull();
  if (analytics != nullptr && analytics->m_loadend) {
    analytics->FirebaseLog("lobbycontinue_ad_loadend");
  } else {
    account.m_firebase_loadstageend_write = true;
  }
  account.m_loadstage_success = true;
  account.m_loadstage_data = std::move(stage);
  co_await zv::NextFrame{};
}

void AdMgr::start_CsNameCreate() {
  StartRoutine(CsNameCreate());
}

zv::Routine AdMgr::CsNameCreate() {
  // A failed request leaves the id empty; the next boot asks again.
  if (auto& request = CurrentAdMgrHooks().cs_name_create) request();
  co_await zv::NextFrame{};
}
