// Leaving the play scene: back to the lobby, or into a fresh play scene for a restart, a replay
// or the next stage. One leaving routine runs at a time and it is the controller's only
// routine from then on, so nothing books a charge or touches a unit after ReleaseObj.
#include <string>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/engine/engine.h"
#include "platform/ui/tween.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "play/stage_rules.h"

namespace {

void EraseUnfinishedStage() {
  Account& account = *Account::Instance();
  account.m_loadstage_success = false;
  account.m_loadstage_data.reset();
  SaveDataUtility::Save_Stage_Clean();
}

// The milestone of the stage "next" goes into; the analytics manager decides whether it is one
// and logs it once per player.
void LogStageMilestone(const Account& account) {
  PlayServices::LogStageMilestone("stage_a_" + stage_rules::StageDigits(account.select_stagenum) +
                                  "_start");
}

// The event of a mode: classic, hundred-ball, or the stage event with the stage number.
void LogModeEvent(int mode, const char* classic, const char* hundred, const char* stage_event,
                  int stage) {
  if (mode == 2) {
    PlayServices::LogEvent(classic);
  } else if (mode == 1) {
    PlayServices::LogEvent(hundred);
  } else {
    PlayServices::LogStageEvent(stage_event, stage);
  }
}

}  // namespace

std::string Game::LobbyScene() {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine != nullptr && !engine->scenes().Has("Title")) return "Boot";
  return "Title";
}

void Game::StartLeaving(zv::Routine leaving) {
  if (m_leaving) return;
  m_leaving = true;
  // Every routine of the controller ends here: item routines, the turn's routine, swaps.
  StopAllRoutines();
  stateCoroutine = 0;
  m_item_routine = 0;
  // The per-frame flows that would start units or screens stop too.
  isgameclear_playing = false;
  isgameover_playing = false;
  isgameover2_playing = false;
  m_startblockanditem_start = false;
  m_playstart_ani_state = StartStep::None;
  m_viewvideo_end = false;
  m_viewvideo_end_startad = false;
  m_thisstage_adload_buyball = false;
  isstart = false;
  isaccel = false;
  _fingerobj_return_state = true;
  _GameFireState = GameFireType::None;
  m_leaving_routine = StartRoutine(std::move(leaving));
}

zv::Routine Game::LeaveBegin() {
  ReleaseObj();
  // The cover was raised by the screen that reported the choice; its fade is the wait, in real
  // time so that a pause or the speed-up does not change it.
  const float wait = m_screen_ta != nullptr ? m_screen_ta->duration : 0.0f;
  co_await zv::WaitRealtime{wait};
  // Fresh adverts for the next scene; leaving never waits for them.
  PlayServices::ReloadAds();
}

void Game::LeaveTo(const std::string& scene) {
  // The pause menu stays up while the scene is left; its pause must not outlive the scene.
  if (gamePausePanel != nullptr) gamePausePanel->ReleasePause();
  if (!scene.empty()) zv::Engine::current().scenes().Load(scene);
  m_leaving_scene = scene;
  Account::Instance()->SaveGoogleData();
}

namespace {

// The record changes, the save and the scene load shared by the five routines.
void FinishLeaving(Game& g, stage_rules::Leave routine, int stagenum) {
  Account& account = *Account::Instance();
  const stage_rules::LeavePlan plan =
      stage_rules::PlanLeaving(routine, g._gamemode, g.current_stage, stagenum,
                               account.Last_ClearStageNum(), account.m_earlystagecount);
  if (plan.erase_record) EraseUnfinishedStage();
  if (plan.save_before_load) SaveDataUtility::Save();
  g.LeaveTo(plan.scene == stage_rules::LeaveScene::Play ? "Game" : Game::LobbyScene());
}

}  // namespace

zv::Routine Game::PauseClick_Home(int m_stagenum) {
  ItemReseting_Pause();
  co_await LeaveBegin();
  LogModeEvent(_gamemode, "classic_cancel_stop", "ball_100_cancel_stop", "stage_cancel_stop",
               m_stagenum);
  FinishLeaving(*this, stage_rules::Leave::PauseHome, m_stagenum);
}

zv::Routine Game::PauseClick_Restart(int m_stagenum) {
  ItemReseting_Pause();
  co_await LeaveBegin();
  LogModeEvent(_gamemode, "classic_start_stop", "ball_100_start_stop", "stage_start_stop",
               m_stagenum);
  FinishLeaving(*this, stage_rules::Leave::PauseRestart, m_stagenum);
}

zv::Routine Game::ClearClick_Home(bool iscleared, int m_current_stage) {
  co_await LeaveBegin();
  LogModeEvent(_gamemode, "classic_cancel_clear", "ball_100_cancel_clear",
               iscleared ? "stage_cancel_clear" : "stage_cancel_fail", m_current_stage);
  FinishLeaving(*this, stage_rules::Leave::ClearHome, m_current_stage);
}

zv::Routine Game::ClearClick_Next(bool iscleared) {
  co_await LeaveBegin();
  Account& account = *Account::Instance();
  if (_gamemode == 0 && iscleared) {
    if (account.select_stagenum < account.GetMaxState()) ++account.select_stagenum;
    LogStageMilestone(account);
    PlayServices::LogStageEvent("stage_start_next", account.select_stagenum);
  }
  FinishLeaving(*this, stage_rules::Leave::ClearNext, account.select_stagenum);
}

zv::Routine Game::ClearClick_Replay(bool iscleared, int m_current_stage) {
  co_await LeaveBegin();
  LogModeEvent(_gamemode, "classic_start_clear", "ball_100_start_clear",
               iscleared ? "stage_start_next" : "stage_start_fail", m_current_stage);
  FinishLeaving(*this, stage_rules::Leave::ClearReplay, m_current_stage);
}
