// The classic turn start: a new random row, the level as the score, items past the last line,
// the loss test (the classic board is never cleared), the ball count and the hand-over.
#include "core/account.h"
#include "platform/engine/engine.h"
#include "platform/ui/label.h"
#include "play/game.h"

zv::Routine Game::ProcessReady_Classic() {
  co_await zv::NextFrame{};
  co_await zv::WaitSeconds{0.05f};
  ChangePanelStopMode();

  if (!isballreturn) {
    co_await GenerateBrick(1);
    UpdateScore(level + 1);
  }
  CollectItemsPastLastLine(false, true);
  ChangeLayer();
  if (BrickPastLastLine()) {
    ChangeState(State::GameOver);
    co_return;
  }
  if (!isballreturn) {
    start_plusballcount = level;
    IncreaseLevel(1);
  }

  if (isballreturn) {
    ReplayLauncherAfterCancel();
  } else {
    if (isballplus) basicBallCount = before_ballcount;
    m_buyball_count = 0;
    if (playbonusballcount > 0 && !m_changeairplane) {
      basicBallCount += playbonusballcount;
      m_sum_playbonusballcount += playbonusballcount;
      playbonusballcount = 0;
    }
  }
  if (m_changeairplane) {
    basicBallCount += playbonusballcount;
    m_sum_playbonusballcount += playbonusballcount;
    playbonusballcount = 0;
    m_changeairplane = false;
  }
  NoteTurnStartBalls();
  basicBallCount += m_buyball_count;
  CalCulateFireBallCount();
  ChangeBallSize();
  FadeInCountLabelsIfHidden();
  ballcountspeed = zv::Engine::current().time().delta;
  co_await zv::WaitSeconds{0.3f};
  co_await CountUpBallLabels();

  ReArmItemButtons(true);
  HandOverToAiming(true);
  save_current_blockstate();  // the classic snapshot comes after the level was raised
  ChangeState(State::Control);
}
