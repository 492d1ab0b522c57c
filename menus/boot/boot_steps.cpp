// The boot routine: brings up the run's long-lived services once the player record exists,
// and settles the interface language (boot_language.cpp).
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/loading_panel.h"
#include "core/sound_manager.h"
#include "menus/boot/boot_language.h"
#include "menus/boot/start_manager.h"
#include "online/ad_mgr.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "playfield/stage/stage_score.h"
#include "playfield/units/game_unit_factory.h"

namespace {

constexpr float kStepWait = 0.1f;  // scaled seconds after each of steps 1 to 6

// The button sounds of the scene follow the effects switch.
void SetButtonSounds(bool on) {
  zv::Node* terms = zv::Engine::current().scenes().active().Find(StartManager::kTermsPath);
  if (terms == nullptr) return;
  std::vector<zv::AudioSource*> sources;
  terms->GetComponentsInChildren(sources, true);
  for (zv::AudioSource* source : sources) source->set_volume(on ? 1.0f : 0.0f);
}

}  // namespace

void StartManager::LoadData_stage() {
  AdMgr::Instance()->LoadData_stage();
}

namespace {

// Fills a pool group once a run.
void FillPoolsOnce(bool Account::*made, void (GameUnitFactory::*fill)()) {
  Account& account = *Account::Instance();
  if (account.*made) return;
  (GameUnitFactory::Instance()->*fill)();
  account.*made = true;
}

}  // namespace

// Each step looks its managers up anew: nothing is held across a wait.
zv::Routine StartManager::StartBtn_Ani() {
  // 0: sound, then wait for the player record.
  SoundManager& sound = *SoundManager::Instance();
  if (!sound.IsInitialized()) sound.Initialize();
  zv::AudioDevice::Get().PauseOutput();
  zv::AudioDevice::Get().ResumeOutput();
  load1_end = true;
  co_await zv::WaitUntil{[] { return Account::Instance()->isLoadDelay; }};

  // 1: advertisements, the loading cover, play time, stage scores, brick and item pools.
  Account::Instance()->isLoadDelay = false;
  RecordIsReady();
  AdMgr::Instance()->StartAdsLoad();
  SetButtonSounds(SoundManager::Instance()->effectOn);
  if (LoadingPanel* loading = LoadingObj.get()) loading->Close();
  Account::Instance()->m_playtime_checkstart = true;
  StageScore::Instance()->Initialize();
  FillPoolsOnce(&Account::m_datais_created2, &GameUnitFactory::CreatePool2);
  co_await zv::WaitSeconds{kStepWait};

  // 2: the stored globals (read once: the consent scene may have read them already), effect
  // pools, the unfinished stage, the nickname word filters and the customer-service id.
  GlobalVariables& globals = *GlobalVariables::Instance();
  if (!globals.IsInitialized()) globals.Initialize();
  FillPoolsOnce(&Account::m_datais_created3, &GameUnitFactory::CreatePool3);
  LoadData_stage();
  Account::Instance()->GetFilterList();
  if (Account::Instance()->m_userid.empty()) AdMgr::Instance()->start_CsNameCreate();
  co_await zv::WaitSeconds{kStepWait};

  // 3 and 4: the burst pool and the ball pool.
  FillPoolsOnce(&Account::m_datais_created4, &GameUnitFactory::CreatePool4);
  co_await zv::WaitSeconds{kStepWait};
  if (Account& account = *Account::Instance(); !account.m_datais_created) {
    GameUnitFactory::Instance()->CreatePool(account.m_use_millile);
    account.m_datais_created = true;
  }
  co_await zv::WaitSeconds{kStepWait};

  // 5: the record database (loaded before the record when the load needed it).
  DBMgr& db = *DBMgr::Instance();
  db.Initialize();  // both once a run
  db.LoadDataBase();
  co_await zv::WaitSeconds{kStepWait};

  // 6: the language, kept in the record on every boot.
  SettleBootLanguage(*Account::Instance());
  co_await zv::WaitSeconds{kStepWait};

  // 7.
  load2_end = true;
  co_await zv::NextFrame{};
}
