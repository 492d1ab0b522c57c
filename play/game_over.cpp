// Game over and continue: two routines, one step a frame. ChangeState(GameOver) starts the
// first, which opens the continue offer (stage and classic modes) or the hundred-ball result;
// the offer's answer starts the second, which either continues the play (carat or a video: the
// three bottom lines are cleared and the turn goes back to aiming) or ends it with the result
// screen.
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "play/stage_rules.h"
#include "playfield/board/board_hit.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/non_visual_effect.h"

namespace {

using Result = MessageBox::ResultType;

float FrameDelta() {
  return zv::Engine::current().time().delta;
}

// Every brick on the line of a bottom marker takes a sure hit, and the line flashes.
void ClearLine(Game& g, zv::Node* marker) {
  // A null marker means there is no such line to clear, and neither hits nor flash follow.
  if (marker == nullptr) return;
  const float s = g.brickBoard->lossy_scale().x;
  const zv::Vec3 at = marker->position();
  // The cast starts one brick width left of brickPosition and runs BOARD_COLUMN_COUNT_BOMB widths
  // to the right, so it ends that count minus one widths right of brickPosition. Widths are
  // multiplied by the board's world scale because the cast works in world units, while y comes
  // straight from the marker.
  const zv::Vec2 from{g.brickPosition.x - Game::BRICK_WIDTH * s, at.y};
  const zv::Vec2 to = from + zv::Vec2{Game::BRICK_WIDTH * Game::BOARD_COLUMN_COUNT_BOMB * s, 0.0f};
  std::vector<zv::CastHit> hits;
  zv::Physics2D::World().LineCastAll(from, to, kDefaultCastLayers, hits);
  // Gathered first: a destroyed bomb removes colliders the hits name.
  std::vector<zv::Ref<Brick>> bricks;
  for (const zv::CastHit& hit : hits)
    if (Brick* b = HitBrick(hit)) bricks.emplace_back(b);
  // The references turn null when a brick goes away, so one destroyed by an earlier hit in this
  // loop is skipped. The damage effect is played first, while the brick is sure to be there; the
  // hit may destroy it.
  for (const zv::Ref<Brick>& ref : bricks) {
    Brick* b = ref.get();
    if (b == nullptr) continue;
    g.PlayDamageEffect(b);
    b->Damage(Brick::kSureHit, false);
  }
  // The flash is made even if the line held no brick. Listing it in m_thisturn_useeffect2 lets
  // ReleaseObj_Effect end it with the turn's other effects.
  NonVisualEffect* fx = GameUnitFactory::Instance()->CreateNonVisualEffect(
      "Block_3bomb", {0.0f, at.y, at.z}, false, g._temppanel);
  if (fx != nullptr) {
    fx->node()->mutable_local_position().z = -150.0f;
    g.m_thisturn_useeffect2.push_back(fx);
    fx->CheckSound();
  }
}

}  // namespace

// Shows the offer and routes its answer to OnContinueOfferAnswer. The screen is made on first use
// and kept for later losses in the same play. With no maker registered, or a maker that gives
// null, the answer No is passed on at once, inside this call, so a caller must have its own state
// settled first.
void Game::OpenContinueOffer() {
  if (gameResultPanel == nullptr) {
    const auto& make = CurrentPlayScreens().make_continue_offer;
    gameResultPanel = make ? make() : nullptr;
  }
  ContinueOfferScreen* offer = gameResultPanel;
  if (offer == nullptr) {
    // Without the offer the play ends as if it was declined.
    OnContinueOfferAnswer(Result::No);
    return;
  }
  offer->Open(false, continue_count, continue_ad);
  zv::Ref<Game> self(this);
  offer->SetCallback([self](Result r) {
    if (Game* g = self.get()) g->OnContinueOfferAnswer(r);
  });
}

void Game::OnContinueOfferAnswer(MessageBox::ResultType result) {
  // Play was left meanwhile: no continue runs on the released board.
  if (m_leaving) return;
  // Stored before the start, because the routine takes its answer from this field.
  m_process_gameover2_Result = result;
  StartStateRoutine(ProcessGameOver2_New());
}

// Goes from the loss to the first screen, naming its step in m_process_gameover_state and waiting
// a frame between steps. isgameover_playing covers that stretch and drops just before a screen
// opens. The hundred-ball mode ends here with its result; the other two hand over to the offer,
// whose answer starts ProcessGameOver2_New.
zv::Routine Game::ProcessGameOver_New() {
  using Step = GameOverStep;
  Account& account = *Account::Instance();
  isgameover_playing = true;
  m_process_gameover_state = Step::Start;
  // One step a frame, the first in the frame after the loss was found.
  co_await zv::NextFrame{};
  RefreshWarning(false, false, false, true);

  m_process_gameover_state = Step::ResetItems;
  co_await zv::NextFrame{};
  // The item buttons and turn flags are put back before the mode is looked at, so a continued play
  // finds them usable and no ball return or item from the lost turn is still marked as running.
  for (zv::PressTarget* t : {ballthunderbtn, ballplusbtn, ballplusbtn_ad, linedestroy_btn})
    if (t != nullptr) t->disabled = false;
  if (ballplus_img != nullptr) ballplus_img->set_alpha(1.0f);
  if (ballplus_tscale != nullptr) ballplus_tscale->set_enabled(true);
  ischangebtnplay_2to1 = false;
  isresetclick = false;
  isballreturn = false;
  isballplus = false;
  isthunder = false;

  m_process_gameover_state = Step::ChooseRoad;
  co_await zv::NextFrame{};
  m_process_gameover_state = _gamemode == 0   ? Step::StageOffer
                             : _gamemode == 1 ? Step::HundredBallEnd
                                              : Step::ClassicOffer;

  co_await zv::NextFrame{};
  // The hundred-ball mode has no continue: it shows its result with the final score and leaves the
  // routine before the offer.
  if (_gamemode == 1) {
    const int beforecount = account.m_currentstarcount_mode;
    HidePlayPieces();
    SwapToSquareBanner();
    TimeManager::Instance()->AccelEnd();
    isgameClearPanelOn = true;
    m_process_gameover_state = Step::HundredBallShown;
    isgameover_playing = false;
    OpenEndOfPlay(0, 0, true, currentscore, beforecount, 0, 0, {true, true, false});
    PlayServices::LogEvent("ball_100_clear");
    co_return;
  }
  const bool stage = _gamemode == 0;
  HidePlayPieces();
  SwapToSquareBanner();
  isgameResultPanelOn = true;
  m_process_gameover_state = stage ? Step::StageOfferShown : Step::ClassicOfferShown;
  isgameover_playing = false;
  if (stage) {
    // The stage is lost: its unfinished-stage record goes; a continue writes it again.
    account.m_loadstage_success = false;
    account.m_loadstage_data.reset();
    SaveDataUtility::Save_Stage_Clean();
  }
  // Comes last because the offer can be answered within this call when there is no screen. The
  // flags, the step and the dropped record must be in place before the second routine starts.
  OpenContinueOffer();
}

// Acts on the answer. No, or a Yes that the balance no longer covers, goes to EndAfterLoss. A paid
// or video continue waits briefly, takes the price, clears the bottom lines, counts the balls up
// and returns to aiming. isgameover2_playing stays set until the result screen or the aiming state
// takes over.
zv::Routine Game::ProcessGameOver2_New() {
  using Step = GameOver2Step;
  Account& account = *Account::Instance();
  // Copied to a local because the routine spans many frames and asks for the answer again after
  // several waits.
  const Result answer = m_process_gameover2_Result;
  isgameover2_playing = true;
  m_process_gameover2_state = Step::Decide;
  bool go_on = answer == Result::ADOk || answer == Result::Yes;
  if (answer == Result::Yes && AvailableCarat() < stage_rules::ContinuePrice(continue_count)) {
    // The offer only answers Yes when the balance covers the price; if it no longer does,
    // the play ends rather than taking the balance below 0.
    spdlog::warn("continue: {} carat needed, {} available; the play ends",
                 stage_rules::ContinuePrice(continue_count), AvailableCarat());
    go_on = false;
  }
  if (!go_on) {
    m_process_gameover2_state = Step::End;
    co_await zv::NextFrame{};
    co_await EndAfterLoss();
    co_return;
  }

  m_process_gameover2_state = Step::Resume;
  co_await zv::NextFrame{};
  PlayServices::DestroySquareBanner();
  m_process_gameover2_time = 0.0f;
  m_process_gameover2_state = answer == Result::ADOk ? Step::WaitVideo : Step::WaitCarat;
  // The loop below runs until the summed time is above the limit, not equal to it. With frames of
  // 0.25 s a carat continue passes 0.25 and 0.5 and leaves at 0.75, after three frames.
  const float wait = answer == Result::ADOk ? 0.8f : 0.5f;
  do {
    co_await zv::NextFrame{};
    m_process_gameover2_time += FrameDelta();
  } while (m_process_gameover2_time <= wait);

  m_process_gameover2_state = Step::Continue;
  co_await zv::NextFrame{};
  if (!account.m_adfreebuy) PlayServices::ShowBannerAd();
  if (dummyBall != nullptr) {
    dummyBall->ChangeScale_Start();
    for (zv::Node* n : {ballCountObj_R, ballCountObj_L})
      if (n != nullptr) n->set_local_scale({1.0f, 1.0f, 1.0f});
  }
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageContinue);
  if (answer == Result::Yes && continue_ad) {
    // The price is read while continue_count still has the value the balance was checked against;
    // the count goes up further down, so the next offer is priced for one more continue.
    const int price = stage_rules::ContinuePrice(continue_count);
    PlayServices::LogEvent("item_continue_" + std::to_string(price));
    // Takes no more than is there: a price of 30 against a balance of 20 takes 20 and leaves 0,
    // and a negative balance gives up nothing.
    const int take = std::min(price, std::max(account.m_myjewel, 0));
    account.m_myjewel -= take;
    SaveDataUtility::Save();
    ShowCaratLabel();
  }
  // The lines are cleared before the block state is saved just below, so the saved state is the
  // board the player continues on.
  for (zv::Node* marker : {m_LastLine, m_LastLine1, m_LastLine2}) ClearLine(*this, marker);
  isresetclick = false;
  currentturn_addscore = 0;
  save_current_blockstate();
  ++continue_count;
  if (_gamemode == 0)
    PlayServices::LogEvent(
        "stage_continue", "StageID_",
        stage_rules::StageDigits(current_stage) + "_" + std::to_string(continue_count));
  isjustwait = false;
  ChangeLayer();
  ballresetBtn->disabled = false;
  ballreturnBtn->disabled = false;
  isgameResultPanelOn = false;
  FadeCountLabels(0.0f, 1.0f);
  // Kept as the play has it: the turn's count plus the ball items taken from the last line.
  basicBallCount = before_ballcount + m_addlastplusballcount;
  CalCulateFireBallCount();
  ChangeBallSize();
  // Fixed before the loop, because the loop rewrites the labels in each round and needs a steady
  // start to count from.
  m_process_gameover2_count_start = m_ball_count_shown;
  ballcountspeed = FrameDelta();

  m_process_gameover2_state = Step::CountUp;
  for (;;) {
    co_await zv::NextFrame{};
    ballcountspeed += FrameDelta();
    // ballcountspeed holds elapsed seconds, so the count finishes after about a third of a second.
    // From 4 to 20 balls, 0.125 s gives a part of 0.375 and shows 4 + 6 = 10. The cast drops
    // fractions. The loop ends when the target is shown or the time is up, so equal start and
    // target end it in the first round.
    const float part = std::min(1.0f, 3.0f * ballcountspeed);
    const int start = m_process_gameover2_count_start;
    const int shown = static_cast<int>(static_cast<float>(start) +
                                       part * static_cast<float>(basicBallCount - start));
    SetBallCountLabels(shown);
    if (shown == basicBallCount || part >= 1.0f) break;
  }
  SetBallCountLabels(basicBallCount);

  m_process_gameover2_state = Step::BackToAim;
  co_await zv::NextFrame{};
  // The next turn's starting figures are taken here, after the lines were cleared and the ball
  // count settled, so the turn is measured from the board as it now stands.
  arrivedballcount = 0;
  playbonusballcount = 0;
  before_blockcount = blockcount;
  before_blockhpcount = blockhpcount;
  touchgroundcount = 0;
  before_ballcount = basicBallCount;
  if (dummyBall != nullptr) {
    before_firepos = dummyBall->node()->position();
    before_firerot = dummyBall->node()->rotation();
  }
  ChangeColorBlock(true, false, true, false);
  ischangebtnplay_2to1 = false;
  if (_gamemode == 2) IncreaseLevel(1);
  // Writes the unfinished-stage record that ProcessGameOver_New dropped, now with the cleared
  // board and the new ball count.
  if (_gamemode == 0) Save_StageData(true);
  m_process_gameover2_state = Step::Done;
  isgameover2_playing = false;
  ChangeState(State::Control);
}

// The losing end, awaited by ProcessGameOver2_New, which finishes after it. The stage mode reports
// a failed stage with no stars gained. The classic mode counts as a finished play: it earns stars
// by level, fills the mode gauge and may pay carat.
zv::Routine Game::EndAfterLoss() {
  using Step = GameOver2Step;
  Account& account = *Account::Instance();
  m_process_gameover2_state = _gamemode == 2 ? Step::ClassicEnd : Step::StageFailed;
  co_await zv::NextFrame{};
  if (_gamemode != 2) {
    const int beforecount = account.m_currentstarcount;
    // A stage without a stored record gives null here and counts as 0 stars.
    const StageStar* stored = account.GetMapStarData(current_stage);
    const int addstart_before = stored != nullptr ? stored->clearstar : 0;
    TimeManager::Instance()->AccelEnd();
    isgameClearPanelOn = true;
    m_process_gameover2_state = Step::StageFailedShown;
    isgameover2_playing = false;
    OpenEndOfPlay(0, 0, false, 0, beforecount, addstart_before, 0, {false, false, false});
    PlayServices::LogStageEvent("stage_fail", current_stage);
    account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::StageFail);
    co_return;
  }
  const int addstar = stage_rules::ClassicStars(level);
  // Read before FillGauge is handed the same counter, so the result screen gets the count from
  // before this play's stars.
  const int beforecount = account.m_currentstarcount_mode;
  const bool filled =
      stage_rules::FillGauge(account.m_currentstarcount_mode, addstar, stage_rules::kModeGauge);
  // The level counts from 0, so it is reported and shown one higher: level 11 appears as 12.
  PlayServices::ReportScore(level + 1, 1);
  const int pluscarat = PayModeGauge(filled);
  TimeManager::Instance()->AccelEnd();
  isgameClearPanelOn = true;
  m_process_gameover2_state = Step::ClassicEndShown;
  isgameover2_playing = false;
  OpenEndOfPlay(0, addstar, true, level + 1, beforecount, 0, pluscarat, {true, true, false});
  PlayServices::LogEvent("classic_clear");
}
