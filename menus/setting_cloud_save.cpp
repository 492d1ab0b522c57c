// The settings' cloud save: read the copy in the cloud first, ask before overwriting one,
// then save and report what really happened.
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/panel_utility.h"
#include "core/save_data_cloud.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "menus/game_setting_panel.h"
#include "online/firebase_mgr.h"
#include "online/google_play_mgr.h"
#include "platform/os/os_services.h"
#include "platform/services/games_service.h"
#include "screens/panel_helpers.h"

namespace {

using panel_helpers::Log;

// Answer handler for notices whose closing leads to nothing further.
void Ignore(MessageBox::ResultType) {}

}  // namespace

// Three ways lead on from here: a signed-in player goes straight to the cloud read, a service that
// was never initialised is reported as a failed sign-in at once, and otherwise GoogleLoginCallBack
// continues when the sign-in answers.
void GameSettingPanel::SaveData() {
  Log("Setting_ClondSave");
  panel_helpers::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  if (!zv::OsServices::Current().NetworkReachable()) {
    Log("Setting_ClondSave_Network");
    openpopup_savefail();
    return;
  }
  open_loadpopup();
  // Marks a save as waiting for the sign-in. It is cleared again before the routine starts, so a
  // later sign-in answer does not start a second one.
  m_issavecloud = true;
  GooglePlayMgr& games = *GooglePlayMgr::Instance();
  if (games.isAuthenticated()) {
    m_issavecloud = false;
    googlesendsave_checkstart = true;
    googlesendload = true;
    StartRoutine(Process_LoadCloud_Save());
    return;
  }
  if (!games.initialized()) {
    // No service would ever answer the sign-in: the loading cover must not stay.
    GoogleLoginCallBack(zv::ServiceStatus::Failure);
    return;
  }
  // The answer may come after the panel is gone, so the handler keeps a Ref and looks the panel up
  // again instead of capturing this.
  zv::Ref<GameSettingPanel> self(this);
  games.googleLogin([self](zv::ServiceStatus status) {
    if (GameSettingPanel* me = self.get()) me->GoogleLoginCallBack(status);
  });
}

// The outcome is stored in the account whether or not a save is waiting; only with m_issavecloud
// set does this touch the loading cover or start the read.
void GameSettingPanel::GoogleLoginCallBack(zv::ServiceStatus signInStatus) {
  Account& account = *Account::Instance();
  if (signInStatus != zv::ServiceStatus::Success) {
    account.m_lastgooglelogin = false;
    SaveDataUtility::Save();
    if (m_issavecloud) {
      close_loadpopup();
      m_issavecloud = false;
    }
    return;
  }
  account.m_lastgooglelogin = true;
  SaveDataUtility::Save();
  if (!m_issavecloud) return;
  m_issavecloud = false;
  googlesendload = true;
  googlesendsave_checkstart = true;
  StartRoutine(Process_LoadCloud_Save());
}

// Runs over many frames: it starts the read, waits up to kCloudWaitSeconds and then judges the
// result. A cloud without a copy is saved to directly, a readable copy needs the player's answer
// first, and an unreadable one ends the save.
zv::Routine GameSettingPanel::Process_LoadCloud_Save() {
  GooglePlayMgr& games = *GooglePlayMgr::Instance();
  games.LoadFromCloud();
  m_loadcloudtime = 0.0f;
  while (games.isProcessing()) {
    if (m_loadcloudtime > kCloudWaitSeconds) {
      googlesendload = false;
      close_loadpopup();
      openpopup_savefail();
      googlesendsave_checkstart = false;
      co_return;
    }
    co_await zv::NextFrame{};
    m_loadcloudtime += zv::Engine::current().time().delta;
  }
  co_await zv::WaitSeconds{0.05f};
  if (games.isProcessing()) co_return;

  // A read that failed says nothing about the cloud: a copy there may be newer, so nothing
  // is written over it.
  std::optional<SaveData_Cloud> cloud;
  const bool known = games.cloud_state() == GooglePlayMgr::CloudState::Known;
  if (known && !games.loadedData().empty()) cloud = SaveData_Cloud::FromJson(games.loadedData());
  // Known with empty data means that there is no copy yet. Data that is present but does not parse
  // leaves cloud unset and counts as a failed read.
  if (!known || (!games.loadedData().empty() && !cloud)) {
    spdlog::warn("cloud save: the cloud copy could not be read; nothing saved");
    googlesendload = false;
    googlesendsave_checkstart = false;
    close_loadpopup();
    openpopup_savefail();
    co_return;
  }
  // The cover comes down so that the question can be answered, and the routine ends here;
  // OnCloudAnswer carries on. The level is passed one higher than stored, so a stored 41 becomes
  // 42.
  if (cloud) {
    close_loadpopup();
    zv::Ref<GameSettingPanel> self(this);
    m_PopupPanel_SaveQuestion.Open(
        [self](MessageBox::ResultType answer) {
          if (GameSettingPanel* me = self.get()) me->OnCloudAnswer(answer);
        },
        1, static_cast<int>(cloud->level) + 1, static_cast<int>(cloud->jewelCounts));
    co_return;
  }
  Account::Instance()->SaveGoogleData();
  StartRoutine(CheckCloudSaveEnd());
  googlesendload = false;
}

void GameSettingPanel::OnCloudAnswer(MessageBox::ResultType answer) {
  if (answer != MessageBox::ResultType::Ok) {
    googlesendload = false;
    return;
  }
  Log("Setting_CloudLoad_Change");
  // The cover was closed for the question and has to come back for the upload.
  open_loadpopup();
  Account::Instance()->SaveGoogleData();
  StartRoutine(CheckCloudSaveEnd());
}

// Looks at the upload once a second. googlesendsave_checkstart keeps the wait alive: when it is
// found cleared, the cover closes and no notice is shown.
zv::Routine GameSettingPanel::CheckCloudSaveEnd() {
  GooglePlayMgr& games = *GooglePlayMgr::Instance();
  // An upload that never started (signed out, nothing to send) is not a save.
  const bool started = games.isProcessing() || games.last_save_failed();
  float waited = 0.0f;
  while (true) {
    if (!googlesendsave_checkstart) {
      close_loadpopup();
      co_return;
    }
    co_await zv::WaitSeconds{1.0f};
    waited += 1.0f;
    // The started flag was taken before the first wait, because a finished upload and one that
    // never began both read as not processing.
    const bool failed = !started || games.last_save_failed();
    // Failure is tested before completion, so an upload that stopped with its failed flag set does
    // not reach the success notice.
    if (waited > kCloudWaitSeconds || failed) {
      close_loadpopup();
      openpopup_savefail();
      googlesendsave_checkstart = false;
      co_return;
    }
    if (!games.isProcessing()) {
      openpopup_saveend();
      close_loadpopup();
      googlesendsave_checkstart = false;
      co_return;
    }
  }
}

// Creates the cover at the first need and reopens the held one after that.
void GameSettingPanel::open_loadpopup() {
  if (!LoadingObj) {
    LoadingObj = zv::Ref<LoadingPanel>(PanelUtility::CreatePanel<LoadingPanel>("loading"));
  } else {
    LoadingObj->Open();
  }
}

void GameSettingPanel::close_loadpopup() {
  if (LoadingPanel* loading = LoadingObj.get()) loading->Close();
}

void GameSettingPanel::openpopup_savefail() {
  close_loadpopup();
  m_PopupPanel_inner.Open(Ignore, 9);
}

void GameSettingPanel::openpopup_saveend() {
  close_loadpopup();
  m_PopupPanel_inner.Open(Ignore, 6);
  Log("Setting_ClondSave_Complete");
}
