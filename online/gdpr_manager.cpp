#include "online/gdpr_manager.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/google_play_mgr.h"
#include "online/maker_pages.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"

void GDPRManager::Start() {
  // The permission answer below comes before the boot reads the stored reminder switch, and
  // then changes nothing: the permission outlives a player's "off", which an answer on every
  // start would undo.
  GooglePlayMgr::Instance()->activePlayGame();

  constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  if (auto granted = zv::OsServices::Current().RequestNotificationPermission()) {
    if (*granted) {
      PermissionCallbacks_PermissionGranted(kPermission);
    } else {
      PermissionCallbacks_PermissionDenied(kPermission);
    }
  }
  StartRoutine(WaitForConsent());
}

zv::Routine GDPRManager::WaitForConsent() {
  Admgr_UMP& ump = *Admgr_UMP::Instance();
  // The advertisement manager starts the step; without one running, this scene does.
  AdMgr* ads = AdMgr::InstanceOrNull();
  if (!ump.started() && !ump.m_init && (ads == nullptr || !ads->initialized())) {
    if (Account::Instance()->DisableAds) {
      ump.m_init = true;
    } else {
      ump.StartProcess();
    }
  }
  co_await zv::WaitUntil{[&ump] { return ump.m_init; }};
  co_await zv::EndOfFrame{};
  StartNext();
}

void GDPRManager::Update() {
  if (zv::Engine::current().input().back_pressed()) zv::Engine::current().Quit();
}

void GDPRManager::StartNext() {
  if (leaving_) return;
  leaving_ = true;
  Account& account = *Account::Instance();
  if (account.RankingFlag == 0) account.CheckFlagLanguage();
  zv::Engine::current().scenes().Load(kNextScene);
}

void GDPRManager::OnTermsDefault() {
  Account& account = *Account::Instance();
  account.m_gdpr_agree = true;
  if (account.record_ready()) {
    SaveDataUtility::Save();
  } else {
    // Kept until the boot has the player's record, which would otherwise overwrite it.
    Admgr_UMP::Instance()->terms_agreed_pending = true;
  }
  StartNext();
}

void GDPRManager::OpenLink_policy_gdpr() {
  zv::OsServices::Current().OpenUrl(maker_pages::Page("?detail=gdpr_a"));
}

void GDPRManager::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
  spdlog::debug("permission {} granted", permissionName);
  GlobalVariables& globals = *GlobalVariables::Instance();
  if (globals.IsInitialized()) globals.AlarmOn();
}

void GDPRManager::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
  spdlog::debug("permission {} denied", permissionName);
  GlobalVariables& globals = *GlobalVariables::Instance();
  if (globals.IsInitialized()) globals.AlarmOff();
}
