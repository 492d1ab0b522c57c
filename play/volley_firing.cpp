// The firing phase of a volley: up to 100 balls, strongest first, each launched once the one
// before has flown the launch spacing; the bars swap while the balls fly.
#include "core/account.h"
#include "core/time_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/ball.h"
#include "playfield/ball_code.h"
#include "playfield/brick.h"
#include "playfield/game_unit_factory.h"

void Game::StepFiring() {
  switch (_GameFireState) {
    case GameFireType::Ready: {
      ChangePanelGameMode();
      ProcessFire_1();
      fireballcount_1 = 0;
      isballaccelon = false;
      firecount = 0;
      _GameFireState = GameFireType::Fire;
      fireballcount = 0;
      fireballcounttype = 0;
      removedBalls = {};
      removedBalls2 = {};
      firedBalls = {};
      ClearBallGroup();
      downballcount = 101.0f;
      for (zv::Node* container : {brickContainer, wallContainer}) {
        std::vector<Brick*> bricks;
        for (const auto& child : container->children())
          if (Brick* b = child->GetComponent<Brick>()) bricks.push_back(b);
        for (Brick* b : bricks) b->ReleaseObj_Effect();
      }
      if (firstFallenBall != nullptr) {
        firstFallenBall->Destroy();
        firstFallenBall = nullptr;
      }
      firecount_1 = basicBallCount > 99 ? m_ballmaxcount1 : basicBallCount;
      ++m_volleys_fired;
      ChangeWaitingBall_All();
      NewProcessFireBall_1_1();
      NewProcessFire_2_2(1);
      ChangeWaitingBall();
      firestartball_1 = false;
      if (firecount >= basicBallCount) {  // the first ball carried the whole count
        ChangeWaitingBall();
        _GameFireState = GameFireType::End;
      }
      break;
    }
    case GameFireType::Fire:
      if (firestartball_1) {
        if (NewProcessFireBall_1_1()) {
          if (isresetclick || isballreturn) {
            _GameFireState = GameFireType::End;
            if (fireready_ball_1 != nullptr && fireready_ball_1->GetSpeed() <= 0.0f) {
              std::erase(firedBalls, fireready_ball_1);
              fireready_ball_1->Destroy2();
              fireready_ball_1 = nullptr;
            }
          } else {
            NewProcessFire_2_2(1);
            ChangeWaitingBall();
          }
          fireready_1 = true;
        } else {
          fireready_1 = false;
        }
        firestartball_1 = false;
      }
      if (fireballcounttype >= basicBallCount && !fireready_1) _GameFireState = GameFireType::End;
      if (isresetclick || isballreturn) {
        fireready_1 = false;
        _GameFireState = GameFireType::End;
      }
      break;
    case GameFireType::End:
      ProcessFire_3();
      break;
    case GameFireType::None:
      break;
  }
}

void Game::ProcessFire_1() {
  if (dummyBall != nullptr) dummyBall->node()->local_scale = {0.0f, 0.0f, 0.0f};
  StartRoutine(ProcessFire2());
  FadeCountLabels(1.0f, 0.0f);
  RefreshWarning(false, false, false, true);
  isjustwait = true;
  CalCulateFireBallCount();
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

bool Game::NewProcessFireBall_1_1() {
  fireready_ball_1 = nullptr;
  if (fireballcount_1 >= firecount_1 || fireballcounttype == basicBallCount) return false;
  const int power = GetNextFireBallType();
  Ball* ball = GameUnitFactory::Instance()->CreateBall(ballContainer->node()->position(),
                                                       weapon->rotation(), ballContainer->node(),
                                                       false, m_defaultballsize, power);
  if (ball == nullptr) return false;  // an empty pool: the factory logged it
  ball->Initialize(BallType::Normal, 0.0f, fireballcount, m_defaultballsize, power, true, false);
  ball->group = 0;
  ball->group_num = SetBallGroup(0, ball->node()->position());
  fireready_ball_1 = ball;
  firedBalls.push_back(ball);
  firecount += power;
  fireballcounttype += power;
  fireballcount_1 += 1;
  return true;
}

void Game::NewProcessFire_2_2(int ballnumtype) {
  if (ballnumtype != 1 || fireready_ball_1 == nullptr) return;
  fireready_ball_1->SetNewSpeed(BALL_SPEED);
}

void Game::ChangeWaitingBall_All() {
  m_defaultballsize = Account::Instance()->m_use_millile;
  const int code = m_defaultballsize;
  const int size_class = code % 10;
  const bool sized = code >= 1 && code <= 54 && size_class >= 1 && size_class <= 4;
  if (sized && waitingBall != nullptr) {
    waitingBall->ChangeScale(code);
    ChangeWaitingImg(code, GetNextFireBallType2());
  }
}

void Game::ChangeWaitingBall() {
  if (m_defaultballsize >= 1 && m_defaultballsize <= 30 && waitingBall != nullptr)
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

int Game::GetNextFireBallType() {
  for (int k = m_fireball_type_Max; k >= 1; --k) {
    auto it = m_fireball_typeDic.find(k);
    if (it != m_fireball_typeDic.end() && it->second > 0) {
      --it->second;
      return k;
    }
  }
  return 1;
}

int Game::GetNextFireBallType2() const {
  for (int k = m_fireball_type_Max; k >= 1; --k) {
    auto it = m_fireball_typeDic.find(k);
    if (it != m_fireball_typeDic.end() && it->second > 0) return k;
  }
  return 1;
}
