/*
 * Prepares the player record, services and unit pools, then moves from the boot scene into play or
 * the lobby. A launch request is stored first and stays pending until a launcher starts and uses
 * it. Preparation does the one-time loading only while the account has no record, and sets mode,
 * stage and seed on every call. A launcher that starts with nothing pending shows the play button,
 * which repeats the stored launch with the stage selected last.
 */
#include "play/interim_launcher.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/date_time.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "play/play_hooks.h"
#include "play/play_settings.h"
#include "play/stage_record_check.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_score.h"
#include "playfield/units/game_unit_factory.h"

namespace {
// Kept after use, because the play button copies it to carry over the mode, seed and lobby choice.
InterimLaunch g_launch;
// Set by SetInterimLaunch, cleared once the run is prepared: the boot scene enters play on
// its own only for a launch nobody has used yet, and otherwise waits for the play button.
bool g_launch_pending = false;
// Written only when the record is first loaded or made, so later preparations in the same run
// leave it unchanged.
bool g_first_run = false;
}  // namespace

namespace {

// The stage number is copied out before the record is moved into the account. With no unfinished
// stage nothing changes, and the requested stage stands.
void ResumeUnfinished(Account& account) {
  std::optional<Save_Stage> record = LoadUnfinishedStage();
  if (!record) return;
  spdlog::info("taking up stage {} where it was left", record->stagenum);
  account.select_stagenum = record->stagenum;
  account.m_loadstage_data = std::move(record);
  account.m_loadstage_success = true;
}

}  // namespace

// Matching is exact and case matters: "hundred" and "1" both give 1, while "Hundred" or "01" give
// none.
std::optional<int> ParsePlayMode(const std::string& text) {
  if (text == "stage" || text == "0") return 0;
  if (text == "hundred" || text == "1") return 1;
  if (text == "classic" || text == "2") return 2;
  return std::nullopt;
}

void SetInterimLaunch(const InterimLaunch& launch) {
  g_launch = launch;
  g_launch_pending = true;
}

bool InterimRunIsFirst() {
  return g_first_run;
}

const InterimLaunch& CurrentInterimLaunch() {
  return g_launch;
}

void PrepareInterimRun(const InterimLaunch& launch) {
  // Cleared first, so a later return to the boot scene finds nothing pending and shows the button
  // instead of entering play again.
  g_launch_pending = false;
  Account& account = *Account::Instance();
  // Once a run: the record of a new engine is not ready until it has been loaded or made.
  const bool first_start = !account.record_ready();
  if (first_start) {
    const DateTime now = DateTime::Now();
    bool new_profile = false;
    // Without a loadable save the account gets a new profile. Either way it is filled before the
    // globals, sound, scores and database are initialized.
    if (auto loaded = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey)) {
      SaveDataUtility::ApplyLoaded(*loaded, account, now);
    } else {
      account.ApplyNewProfile(now);
      new_profile = true;
    }
    GlobalVariables::Instance()->Initialize();
    SoundManager::Instance()->Initialize();
    StageScore::Instance()->Initialize();
    DBMgr::Instance()->Initialize();
    DBMgr::Instance()->LoadDataBase();
    PlayServices::RecordReady(new_profile);
    g_first_run = new_profile;
  }
  GameUnitFactory& factory = *GameUnitFactory::Instance();
  // Every pool has its own flag in the account, so a later call builds none of them twice.
  if (!account.m_datais_created2) {
    factory.CreatePool2();
    account.m_datais_created2 = true;
  }
  if (!account.m_datais_created3) {
    factory.CreatePool3();
    account.m_datais_created3 = true;
  }
  if (!account.m_datais_created4) {
    factory.CreatePool4();
    account.m_datais_created4 = true;
  }
  if (!account.m_datais_created) {
    // This pool depends on a setting in the account, so it must come after the record has been
    // loaded.
    factory.CreatePool(account.m_use_millile);
    account.m_datais_created = true;
  }
  // A mode outside the range is pulled to the nearest end: 7 becomes 2 and -1 becomes 0. A stage
  // outside its range is replaced by stage 1 instead.
  account._gamemode = std::clamp(launch.mode, 0, 2);
  account.select_stagenum = launch.stage;
  if (launch.stage < 1 || launch.stage > kHighestStage) {
    spdlog::error("stage {} is not a stage (1 to {}); starting stage 1", launch.stage,
                  kHighestStage);
    account.select_stagenum = 1;
  }
  // Must follow the stage assignment above, which would otherwise overwrite the resumed stage.
  // Only mode 0 on the first start can resume.
  if (first_start && launch.resume_unfinished && account._gamemode == 0) ResumeUnfinished(account);
  PlaySettings::SetNextSeed(launch.seed);
}

void InterimLauncher::Start() {
  if (g_launch_pending) {
    PrepareInterimRun(g_launch);
    StartRoutine(EnterPlay());
    return;
  }
  ShowPlayButton();
}

void InterimLauncher::ShowPlayButton() {
  // Back from play (home, give up): the title stays until the player asks for another stage.
  zv::Node* button = zv::Engine::current().scenes().active().Find(kPlayButtonPath);
  if (button == nullptr) return;
  button->SetActive(true);
  if (auto* target = button->GetComponent<zv::PressTarget>()) {
    target->on_click.push_back([this] {
      // The routine waits before it loads a scene, so the button can be pressed again meanwhile.
      // The flag makes further presses do nothing.
      if (entering_) return;
      entering_ = true;
      InterimLaunch again = g_launch;
      again.stage = Account::Instance()->select_stagenum;
      PrepareInterimRun(again);
      StartRoutine(EnterPlay());
    });
  }
}

zv::Routine InterimLauncher::EnterPlay() {
  co_await zv::NextFrame{};
  // The boot's service tasks get a moment, so that play's first banner request finds one.
  const double give_up = zv::Engine::current().time().realtime + kServicesWait;
  co_await zv::WaitUntil{[give_up] {
    return PlayServices::ServicesReady() || zv::Engine::current().time().realtime >= give_up;
  }};
  zv::SceneManager& scenes = zv::Engine::current().scenes();
  // A first run goes to the lobby only if lobby_on_first_run is set. If there is no "Title" scene,
  // the game scene is loaded even when the lobby was asked for.
  const bool lobby =
      g_launch.enter_lobby && (!g_first_run || g_launch.lobby_on_first_run) && scenes.Has("Title");
  scenes.Load(lobby ? "Title" : "Game");
}
