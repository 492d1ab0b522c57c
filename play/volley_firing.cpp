// What the play screen shows around a volley's firing (the firing itself is the volley's frame,
// playfield/board/volley_step.cpp): the bars swap while the balls fly, the count labels fade, the
// waiting ball shows the next power, and the end of the phase hands over to the Waiting state.
#include "core/account.h"
#include "core/time_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"

void Game::ShowVolleyStart() {
  ChangePanelGameMode();
  ProcessFire_1();
  for (zv::Node* container : {brickContainer, wallContainer}) {
    std::vector<Brick*> bricks;
    for (const auto& child : container->children())
      if (Brick* b = child->GetComponent<Brick>()) bricks.push_back(b);
    for (Brick* b : bricks) b->ReleaseObj_Effect();
  }
  ChangeWaitingBall_All();
}

void Game::ShowWaitingBall() {
  ChangeWaitingBall();
}

void Game::EndFiring() {
  ProcessFire_3();
}

void Game::ProcessFire_1() {
  if (dummyBall != nullptr) dummyBall->node()->set_local_scale({0.0f, 0.0f, 0.0f});
  StartRoutine(ProcessFire2());
  FadeCountLabels(1.0f, 0.0f);
  RefreshWarning(false, false, false, true);
  isjustwait = true;
}

zv::Routine Game::ProcessFire2() {
  if (btngroup1->active_self()) {
    btngroup1_tweenscale->from = {1.0f, 1.0f, 1.0f};
    btngroup1_tweenscale->to = {1.0f, 0.0f, 1.0f};
    btngroup1_tweenalpha->from = 1.0f;
    btngroup1_tweenalpha->to = 0.0f;
    for (zv::Tweener* t : {static_cast<zv::Tweener*>(btngroup1_tweenscale),
                           static_cast<zv::Tweener*>(btngroup1_tweenalpha)}) {
      t->PlayForward();
      t->ResetToBeginning();
    }
    co_await zv::WaitSeconds{0.2f};
  }
  btngroup1->SetActive(false);
  btngroup2->SetActive(true);
  ballresetBtn->disabled = true;
  ballreturnBtn->disabled = true;
  co_await zv::WaitSeconds{0.001f};
  btngroup2_tweenscale->from = {1.0f, 0.0f, 1.0f};
  btngroup2_tweenscale->to = {1.0f, 1.0f, 1.0f};
  btngroup2_tweenalpha->from = 0.0f;
  btngroup2_tweenalpha->to = 1.0f;
  for (zv::Tweener* t : {static_cast<zv::Tweener*>(btngroup2_tweenscale),
                         static_cast<zv::Tweener*>(btngroup2_tweenalpha)}) {
    t->PlayForward();
    t->ResetToBeginning();
  }
  co_await zv::WaitSeconds{0.205f};
  ballresetBtn->disabled = false;
  ballreturnBtn->disabled = false;
  co_await zv::NextFrame{};
}

void Game::ChangeWaitingBall_All() {
  const int code = m_defaultballsize;
  if (IsBallCode(code) && waitingBall != nullptr) {
    waitingBall->ChangeScale(code);
    ChangeWaitingImg(code, GetNextFireBallType2());
  }
}

void Game::ChangeWaitingBall() {
  // Only the basic skin and the first two lettered ones show the next power while firing.
  if (IsBallCode(m_defaultballsize) && BallSkin(m_defaultballsize) <= 2 && waitingBall != nullptr)
    ChangeWaitingImg(m_defaultballsize, GetNextFireBallType2());
}

void Game::ProcessFire_3() {
  if (!isaccelboost) {
    acceltime = 0.0f;
    isaccel = true;
    StartRoutine(AccelEnd());
    TimeManager::Instance()->AccelEnd();
  }
  _GameFireState = GameFireType::None;
  ChangeState(State::Waiting);
}
