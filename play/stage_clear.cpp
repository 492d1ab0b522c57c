// The stage-clear flow: a routine that ChangeState(GameClear) starts, one step a frame. It
// records the stars, moves the star gauge and pays its reward, reports the achievements and
// the leaderboard, asks for a review at fixed star totals, saves and opens the clear screen.
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "play/stage_rules.h"
#include "playfield/units/ball.h"

namespace {

// Hides a node without deactivating it; null is accepted.
void ScaleToZero(zv::Node* n) {
  if (n != nullptr) n->set_local_scale({0.0f, 0.0f, 0.0f});
}

// Stage achievements need an exact match: stage 50 unlocks number 2, stage 51 none. Star
// achievements are thresholds: 100 stars pass both 9 and 99 and unlock 11 and 12. They are sent
// again at later clears, so the hook has to accept repeats.
void ReportClearAchievements(int stage, int allstars) {
  static constexpr int kStages[] = {10, 50, 100, 200, 300, 500};
  for (int i = 0; i < 6; ++i)
    if (stage == kStages[i]) PlayServices::UnlockAchievement(i + 1);
  static constexpr int kStars[] = {9, 99, 499, 999, 1499};
  for (int i = 0; i < 5; ++i)
    if (allstars > kStars[i]) PlayServices::UnlockAchievement(11 + i);
}

}  // namespace

void Game::HidePlayPieces() {
  // The two count nodes are hidden along with the dummy ball; without a dummy ball they are left
  // alone.
  if (dummyBall != nullptr) {
    ScaleToZero(dummyBall->node());
    ScaleToZero(ballCountObj_R);
    ScaleToZero(ballCountObj_L);
  }
  if (waitingBall != nullptr) ScaleToZero(waitingBall->node());
}

void Game::SwapToSquareBanner() {
  PlayServices::DestroyBanner();
  // The old banner goes in any case, but a player who bought the ad-free option gets no square one
  // in its place.
  if (!Account::Instance()->m_adfreebuy) PlayServices::ShowSquareBannerAd();
}

zv::Routine Game::ProcessGameClear_New() {
  using Step = GameClearStep;
  Account& account = *Account::Instance();
  // Stays true across all the frames of the flow. Both exits clear it, and a new early exit would
  // have to do the same.
  isgameclear_playing = true;
  m_process_gameclear_state = Step::Start;
  // One step a frame, the first in the frame after the clear was found.
  co_await zv::NextFrame{};
  m_process_gameclear_time = 0.0f;
  if (_gamemode == 1) {
    m_process_gameclear_state = Step::HundredBall;
    co_await zv::NextFrame{};
    const int addstar = stage_rules::HundredBallStars(currentscore);
    // Read before FillGauge, so that the screen gets the count as it stood before this play's
    // stars.
    const int beforecount = account.m_currentstarcount_mode;
    const bool filled =
        stage_rules::FillGauge(account.m_currentstarcount_mode, addstar, stage_rules::kModeGauge);
    PlayServices::ReportScore(currentscore, 2);
    isgameClearPanelOn = true;
    HidePlayPieces();
    const int pluscarat = PayModeGauge(filled);
    SwapToSquareBanner();
    TimeManager::Instance()->AccelEnd();
    OpenEndOfPlay(0, addstar, true, currentscore, beforecount, 0, pluscarat, {true, true, true});
    PlayServices::LogEvent("ball_100_clear");
    m_process_gameclear_state = Step::HundredBallShown;
    isgameclear_playing = false;
    co_return;
  }

  m_process_gameclear_state = Step::HidePieces;
  co_await zv::NextFrame{};
  if (tutorial_finger != nullptr && tutorial_finger->active_self())
    tutorial_finger->SetActive(false);
  if (dummyBall != nullptr) ScaleToZero(dummyBall->node());
  if (ballCountText_L != nullptr && ballCountText_R != nullptr && ballCountText_L->alpha() > 0.2f &&
      ballCountText_R->alpha() > 0.2f) {
    FadeCountLabels(1.0f, 0.0f);
  }

  m_process_gameclear_state = Step::Settle;
  // Adds up frame times until they exceed 0.05 seconds, waiting at least one frame. At 0.02
  // seconds a frame this takes three frames.
  do {
    co_await zv::NextFrame{};
    m_process_gameclear_time += zv::Engine::current().time().delta;
  } while (m_process_gameclear_time <= 0.05f);
  m_process_gameclear_time = 0.0f;

  m_process_gameclear_state = Step::Record;
  co_await zv::NextFrame{};
  noclickobj->SetActive(true);
  // The earlier result has to be read before SetMapStarData stores the new one, or the gain would
  // be lost. With 1 star stored and 3 earned now, clear_addstart is 2; a stage with no record
  // counts as 0.
  const StageStar* before = account.GetMapStarData(current_stage);
  clear_addstart_before = before != nullptr ? before->clearstar : 0;
  clear_addstart = starcount - clear_addstart_before;
  clear_beforecount_modename_0 = account.m_currentstarcount;
  account.SetMapStarData(StageStar{current_stage, starcount}, true);
  // Progress moves forward only. Replaying stage 5 when Last_ClearStageNum() is 8 changes nothing
  // here, and a stage above kHighestStage is not recorded as the last one.
  if (current_stage > account.Last_ClearStageNum() && current_stage <= stage_rules::kHighestStage) {
    account.lastclearstage = current_stage;
    account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageClear);
  }
  // Takes off one full gauge and keeps the surplus: a count 2 above kStageGauge is left at 2.
  if (account.m_currentstarcount >= stage_rules::kStageGauge)
    account.m_currentstarcount -= stage_rules::kStageGauge;
  ReportClearAchievements(current_stage, account.m_allstarcount);
  clear_pluscarat_modename_0 = 0;
  // Tests the count saved before the record plus the gain, because m_currentstarcount may already
  // have been cut back above and would no longer show that the gauge was full.
  if (clear_beforecount_modename_0 + clear_addstart >= stage_rules::kStageGauge) {
    account.m_myjewel += stage_rules::kGaugeReward;
    PlayServices::LogEvent("clear_stage_GaugeReward");
    clear_pluscarat_modename_0 = 1;
  }
  // The counter can end one above the limit: at exactly kEarlyStageLimit it is raised once more,
  // and after that the condition fails.
  if (account.Last_ClearStageNum() <= stage_rules::kEarlyStageLimit &&
      account.m_earlystagecount <= stage_rules::kEarlyStageLimit)
    ++account.m_earlystagecount;
  // This save takes in the star record, the last stage and the gauge reward, so those changes must
  // stay ahead of it.
  SaveDataUtility::Save();
  PlayServices::ReportScore(account.m_allstarcount, 3);
  PlayServices::LogStageEvent("stage_clear", current_stage);
  if (!account.m_seereview && account.m_reviewcount < 10) {
    // The threshold depends on how many requests were made before, and a negative one means no
    // request. Raising the count moves the next clear on to the next threshold, and at 10 the
    // requests stop.
    const int threshold = stage_rules::ReviewStarThreshold(account.m_reviewcount);
    if (threshold >= 0 && account.m_allstarcount >= threshold) {
      account._ReviewOn = true;
      ++account.m_reviewcount;
    }
  }

  m_process_gameclear_state = Step::OpenScreen;
  co_await zv::NextFrame{};
  isgameClearPanelOn = true;
  HidePlayPieces();
  SwapToSquareBanner();
  TimeManager::Instance()->AccelEnd();
  // The score argument is 0 in this mode; the hundred-ball branch does the reverse, passing its
  // score and 0 for the stage's stars.
  OpenEndOfPlay(starcount, clear_addstart, true, 0, clear_beforecount_modename_0,
                clear_addstart_before, clear_pluscarat_modename_0, {true, true, true});
  // The screen's answer ends the scene.
  m_process_gameclear_state = Step::Shown;
  isgameclear_playing = false;
}

// Returns a code for the screen, not an amount: 0 for no reward, 2 for the mode gauge, while the
// stage flow passes 1 for its own gauge. The jewels added are kGaugeReward in both cases.
int Game::PayModeGauge(bool filled) {
  if (!filled) return 0;
  Account::Instance()->m_myjewel += stage_rules::kGaugeReward;
  SaveDataUtility::Save();
  PlayServices::LogEvent("clear_mode_GaugeReward");
  return 2;
}

// Makes a new screen, opens it and then sets the callback, in the order the screen interface
// expects. gameClearPanel becomes null when no screen could be made, which
// UpdateClearCheckAchievement checks for.
void Game::OpenEndOfPlay(int clearstar, int addstar, bool isclear, int clearscore, int beforecount,
                         int addstart_before, int pluscarat, ClearAnswerKinds cleared) {
  const auto& make = CurrentPlayScreens().make_end_of_play;
  EndOfPlayScreen* screen = make ? make() : nullptr;
  gameClearPanel = screen;
  if (screen == nullptr) {
    spdlog::error("no end-of-play screen to open");
    return;
  }
  screen->Open(clearstar, addstar, isclear, _gamemode, clearscore, current_stage, beforecount,
               addstart_before, pluscarat);
  // The answer comes later, so the callback keeps a zv::Ref and its own copy of the `cleared`
  // flags.
  zv::Ref<Game> self(this);
  screen->SetCallback([self, cleared](MessageBox::ResultType r) {
    if (Game* g = self.get()) g->OnClearScreenAnswer(r, cleared.next, cleared.replay, cleared.home);
  });
}

// Picks the way out of the scene and passes on just the flag that belongs to the answer. Other
// results are ignored and leave the scene as it is.
void Game::OnClearScreenAnswer(MessageBox::ResultType result, bool cleared_next,
                               bool cleared_replay, bool cleared_home) {
  switch (result) {
    case MessageBox::ResultType::ClearNext:
      StartLeaving(ClearClick_Next(cleared_next));
      break;
    case MessageBox::ResultType::ClearReplay:
      StartLeaving(ClearClick_Replay(cleared_replay, current_stage));
      break;
    case MessageBox::ResultType::ClearHome:
      StartLeaving(ClearClick_Home(cleared_home, current_stage));
      break;
    default:
      break;
  }
}

void Game::UpdateClearCheckAchievement() {
  if (gameClearPanel != nullptr) gameClearPanel->CheckAchievement();
}

// Covers the scene at once by making m_screen fully opaque at depth 63. The screen's parts are
// optional, and without m_screen nothing happens.
void Game::m_LastFaceStart() {
  if (m_screen == nullptr) return;
  // Switched off first, since a fade still running could overwrite the alpha set below.
  if (m_screen_ta != nullptr) m_screen_ta->set_enabled(false);
  if (zv::Node* cover = m_screen->Find("Sprite_Screen")) {
    cover->SetActive(true);
    if (auto* sprite = cover->GetComponent<zv::Sprite>()) sprite->set_alpha(1.0f);
  }
  m_screen->SetActive(true);
  if (auto* panel = m_screen->GetComponent<zv::UiRoot>()) {
    panel->alpha = 1.0f;
    panel->depth = 63;
  }
}
