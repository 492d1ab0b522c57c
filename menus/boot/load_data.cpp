// The boot scene's record load: the local record when there is one, else the cloud copy,
// else a new profile (or, after a damaged local record, what it still held).
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/loading_panel.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "menus/boot/boot_language.h"
#include "menus/boot/start_manager.h"
#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/google_play_mgr.h"
#include "online/push_mgr.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"

namespace {

double Realtime() {
  return zv::Engine::current().time().realtime;
}

// Serves both an intact record and the readable fields of a damaged one. The language step comes
// second because it works from the account the record has just been written into.
void ApplyBinary(const SaveData& data) {
  Account& account = *Account::Instance();
  SaveDataUtility::ApplyLoaded(data, account, DateTime::Now());
  ApplyRecordLanguage(account);
}

}  // namespace

// Every way through the load ends with isLoadDelay raised, which marks the account as filled. A
// local record gets there inside this routine. Otherwise CloudLoadData only starts the cloud path,
// and this routine ends a frame later without waiting for its outcome.
zv::Routine StartManager::LoadData() {
  // A fixed deadline in real time: entered at 3.0 s with a limit of 10 s, the wait gives up at
  // 13.0 s.
  const double give_up = Realtime() + kSignInWait;
  co_await zv::WaitUntil{
      [give_up] { return Account::Instance()->m_TrygoogleloginEnd || Realtime() >= give_up; }};
  Account& account = *Account::Instance();
  if (!account.m_TrygoogleloginEnd) {
    spdlog::warn("boot: the games service did not answer the sign-in in {} s; going on",
                 kSignInWait);
    // Marks the sign-in as ended for the rest of the run, so that a later test of the flag does
    // not wait again.
    account.m_TrygoogleloginEnd = true;
  }
  // What applying a record reads: the achievement table (the index repair looks rows up) and
  // the stored globals (a restore writes the attendance).
  DBMgr& db = *DBMgr::Instance();
  db.Initialize();  // both once a run
  db.LoadDataBase();
  GlobalVariables& globals = *GlobalVariables::Instance();
  if (!globals.IsInitialized()) globals.Initialize();

  SaveDataUtility::BootLoad loaded = SaveDataUtility::LoadForBoot(SaveDataUtility::kSaveDataKey);
  if (loaded.record) {
    // No wait lies between raising the flag and applying the record, so other routines see both
    // done together.
    account.isLoadDelay = true;
    ApplyBinary(*loaded.record);
    co_await zv::NextFrame{};
    co_return;
  }
  if (loaded.damaged) {
    spdlog::warn("boot: the stored record is damaged; trying the cloud copy before what it held");
    // Set even when nothing could be read: an empty SaveData still makes record_damaged() true and
    // sends ApplyFallback to the damaged branch instead of a new profile.
    damaged_fields_ = loaded.partial ? std::move(loaded.partial) : SaveData{};
  }
  CloudLoadData();
  co_await zv::NextFrame{};
}

// Does not save; a caller that wants the result stored calls Save itself. damaged_fields_ stays
// filled afterwards, so record_damaged() keeps its answer.
void StartManager::ApplyFallback() {
  if (!damaged_fields_) {
    CreateDefaultData();
    return;
  }
  ApplyBinary(*damaged_fields_);
  Account::Instance()->isLoadDelay = true;
}

// Without a network the fallback is applied at once. With a player already signed in the read
// starts directly; otherwise a sign-in is requested, and its answer or its time limit decides.
void StartManager::CloudLoadData() {
  Account& account = *Account::Instance();
  if (!zv::OsServices::Current().NetworkReachable()) {
    ApplyFallback();
    return;
  }
  if (!LoadingObj) {
    LoadingObj = PanelUtility::CreatePanel<LoadingPanel>("loading");
  } else {
    LoadingObj->Open();
  }
  m_isloadcloud = true;
  // Must be down before the read starts: Process_LoadCloud waits for it to rise, and a value left
  // over from an earlier read would end that wait at once.
  account.isGoogleLoad = false;
  account.isLoadDelay = false;
  GooglePlayMgr& games = *GooglePlayMgr::Instance();
  if (games.isAuthenticated()) {
    googlesendload = true;
    StartRoutine(Process_LoadCloud());
    return;
  }
  // Cleared before the request, so that an answer given during the call itself is not wiped out.
  login_answered_ = false;
  // The answer may come after this component is gone; the reference then yields null and the
  // answer is dropped.
  zv::Ref<StartManager> self(this);
  games.googleLogin([self](zv::ServiceStatus status) {
    if (StartManager* boot = self.get()) boot->GoogleLoginCallBack(status);
  });
  StartRoutine(LoginWaitLimit());
}

// Races the sign-in answer: whichever comes first sets login_answered_, and the other then does
// nothing.
zv::Routine StartManager::LoginWaitLimit() {
  co_await zv::WaitRealtime{static_cast<float>(kSignInWait)};
  if (login_answered_) co_return;
  spdlog::warn("boot: no answer to the sign-in in {} s; going on as not signed in", kSignInWait);
  GoogleLoginCallBack(zv::ServiceStatus::Failure);
}

void StartManager::GoogleLoginCallBack(zv::ServiceStatus signInStatus) {
  if (login_answered_) return;  // a late answer after the limit
  login_answered_ = true;
  Account& account = *Account::Instance();
  if (signInStatus != zv::ServiceStatus::Success) {
    account.m_lastgooglelogin = false;
    ApplyFallback();
    // Stores the fallback straight away, so the next boot can find a local record.
    SaveDataUtility::Save();
    m_isloadcloud = false;
    return;
  }
  account.m_lastgooglelogin = true;
  if (m_isloadcloud) {
    googlesendload = true;
    StartRoutine(Process_LoadCloud());
  }
}

// Waits first for the read to report its end, then for the service to stop being busy, and only
// then looks at the text. No text, unreadable text and a service that stays busy all lead to
// ApplyFallback.
zv::Routine StartManager::Process_LoadCloud() {
  // The managers are looked up after every wait, never held across one.
  auto games = [] { return GooglePlayMgr::Instance(); };
  // The games service ends every read within its own limit, answered or not.
  games()->LoadFromCloud();
  co_await zv::WaitUntil{[] { return Account::Instance()->isGoogleLoad; }};
  Account::Instance()->isGoogleLoad = false;
  m_loadcloudtime = 0.0f;
  while (games()->isProcessing()) {
    m_loadcloudtime += zv::Engine::current().time().delta;
    if (m_loadcloudtime > kCloudBusyWait) {
      m_isloadcloud = false;
      break;
    }
    co_await zv::NextFrame{};
  }
  co_await zv::WaitSeconds{0.05f};
  // Asked again because both a normal end and the time limit arrive here; a service that finishes
  // during the short pause still has its copy read.
  if (games()->isProcessing()) {
    spdlog::warn("boot: the games service is still busy after {} s; the cloud copy is not read",
                 kCloudBusyWait);
    ApplyFallback();
    co_await zv::NextFrame{};
    co_return;
  }
  const std::string& text = games()->loadedData();
  std::optional<SaveData_Cloud> record;
  if (!text.empty()) record = SaveData_Cloud::FromJson(text);
  if (record) {
    ResetData(&*record);
    SaveDataUtility::Save();
    Account::Instance()->isLoadDelay = true;
  } else {
    ApplyFallback();
    googlesendload = false;
  }
  co_await zv::NextFrame{};
  co_await zv::NextFrame{};
}

void StartManager::ResetData(const SaveData_Cloud* record) {
  if (record == nullptr) return;
  Account& account = *Account::Instance();
  account.CheckFlagLanguage();  // the device's flag, for a record without one
  // Copied out before ApplyCloud starts changing the same account.
  const int device_flag = account.RankingFlag;
  const SaveDataUtility::CloudRestore restored = SaveDataUtility::ApplyCloud(
      *record, account, GlobalVariables::Instance(), DateTime::Now(), device_flag);
  if (restored.daily_reset) {
    AdMgr::Instance()->ResetDaily();
    SaveDataUtility::Save();
  }
  PushMgr::Instance()->SendPush_GetFreeBox(false);
}

void StartManager::CreateDefaultData() {
  Account& account = *Account::Instance();
  // The consent scene's answers of this run belong to the new profile too.
  const bool agreed = account.m_gdpr_agree, form_shown = account.m_gdpr_agree_new;
  account.ApplyNewProfile(DateTime::Now());
  account.m_gdpr_agree = agreed;
  account.m_gdpr_agree_new = form_shown;
  GlobalVariables& globals = *GlobalVariables::Instance();
  globals.SetAttendance(globals.GetEstimatedServerTime());
  account.m_userid.clear();
  account.RankingNickname.clear();
  // Cleared first, then set again through CheckFlagLanguage, so no flag of an earlier profile
  // remains.
  account.RankingFlag = 0;
  account.CheckFlagLanguage();
  account.purchasingList.clear();
  account.m_playtime = 0.0f;
  PushMgr::Instance()->SendPush_GetFreeBox(false);
  account.isLoadDelay = true;
}

// Terms accepted before the record was loaded are held in terms_agreed_pending, since applying a
// record could overwrite them. The flag is lowered first, so a second call does nothing.
void StartManager::RecordIsReady() {
  Admgr_UMP* ump = Admgr_UMP::InstanceOrNull();
  if (ump == nullptr || !ump->terms_agreed_pending) return;
  ump->terms_agreed_pending = false;
  Account::Instance()->m_gdpr_agree = true;
  SaveDataUtility::Save();
}
