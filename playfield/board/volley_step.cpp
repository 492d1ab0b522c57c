// The volley's frame: the release of the balls that came home, the motion steps of the balls in
// flight, and the firing phase that launches up to 100 balls, strongest first, each once the
// one before has flown the launch spacing. What the play screen shows around the firing is
// left to the controller's Show/End hooks (play/volley_firing.cpp).
#include "playfield/board/volley_step.h"

#include <algorithm>

#include "core/account.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/board/aim_direction.h"
#include "playfield/board/ball_slide.h"
#include "playfield/units/ball.h"
#include "playfield/units/game_unit_factory.h"

namespace {

bool InFlight(const Ball& b) {
  return b.m_state == BallState::MovingStart || b.m_state == BallState::Moving ||
         b.m_state == BallState::Sliding;
}

}  // namespace

void Game::StepVolley(VolleyStepObserver* observer) {
  StepFlyingBalls(observer);
  if (_GameFireState != GameFireType::None) {
    m_pump_trace.push_back(PumpStep::Firing);
    StepFiring(observer);
  }
}

// The slide's point goes through its node's chain axis by axis: paired up as a packed x and y,
// it went through twice, as the pair and one axis at a time.
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")

void Game::StepFlyingBalls(VolleyStepObserver* observer) {
  if (firedBalls.empty()) return;
  m_pump_trace.push_back(PumpStep::Balls);
  const zv::Time& time = zv::Engine::current().time();
  for (Ball* b : removedBalls) {
    // The first ball home stays until the waiting routine releases it: a recall makes the
    // first ball to arrive the first fallen ball and marks it for deletion like the others,
    // and releasing it here left the launcher following a ball back in its pool.
    if (b->State() != BallState::WaitDelete || b == firstFallenBall) continue;
    b->WaitDeleteTime += time.delta;
    if (b->WaitDeleteTime > 0.2f) {
      b->Destroy();
      std::erase(firedBalls, b);
      removedBalls2.push_back(b);
    }
  }
  for (Ball* b : removedBalls2) std::erase(removedBalls, b);
  removedBalls2.clear();
  if (time.time_scale == 0.0f) return;
  // The board stands still while the balls fly: each brick's place is read once a frame.
  const zv::TransformHold hold(zv::Physics2D::World());
  const float dt = time.delta;
  auto step = [&](Ball* b) {
    const bool flying = InFlight(*b);
    if (b->m_state == BallState::Sliding) {
      SlideHomeStep(*this, *b, dt);
    } else {
      BallsMoving(b);
    }
    ++m_motion_steps;
    if (observer != nullptr) observer->OnMotionStep(*b, flying);
  };
  // Balls added during the loop (clones) are stepped in the same frame.
  for (size_t i = 0; i < firedBalls.size(); ++i) {
    step(firedBalls[i]);
    if (isballaccelon && i < firedBalls.size()) step(firedBalls[i]);
  }
}

#pragma GCC pop_options

void Game::StepFiring(VolleyStepObserver* observer) {
  switch (_GameFireState) {
    case GameFireType::Ready:
      StartVolley();
      ShowVolleyStart();
      LaunchNextBall(observer);
      ShowWaitingBall();
      firestartball_1 = false;
      if (firecount >= basicBallCount) {  // the first ball carried the whole count
        ShowWaitingBall();
        _GameFireState = GameFireType::End;
      }
      break;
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
            if (observer != nullptr && fireready_ball_1 != nullptr)
              observer->OnBallLaunched(*fireready_ball_1);
            ShowWaitingBall();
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
      EndFiring();
      break;
    case GameFireType::None:
      break;
  }
}

void Game::StartVolley() {
  CalCulateFireBallCount();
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
  if (firstFallenBall != nullptr) {
    firstFallenBall->Destroy();
    firstFallenBall = nullptr;
  }
  firecount_1 = basicBallCount > 99 ? m_ballmaxcount1 : basicBallCount;
  ++m_volleys_fired;
  m_defaultballsize = Account::Instance()->m_use_millile;
  // Every ball of the volley leaves along the aim of the last aiming frame.
  m_volley_direction = AimDirection(m_aim_angle);
}

bool Game::LaunchNextBall(VolleyStepObserver* observer) {
  if (!NewProcessFireBall_1_1()) return false;
  NewProcessFire_2_2(1);
  if (observer != nullptr) observer->OnBallLaunched(*fireready_ball_1);
  return true;
}

bool Game::NewProcessFireBall_1_1() {
  fireready_ball_1 = nullptr;
  if (fireballcount_1 >= firecount_1 || fireballcounttype == basicBallCount) return false;
  const int power = GetNextFireBallType();
  // The node carries the aim's turn for its picture; the flight direction is the volley's.
  Ball* ball = GameUnitFactory::Instance()->CreateBall(ballContainer->node()->position(),
                                                       m_aim_angle, ballContainer->node(), false,
                                                       m_defaultballsize, power);
  if (ball == nullptr) return false;  // an empty pool: the factory logged it
  ball->InitializeTaken(BallType::Normal, 0.0f, fireballcount, m_defaultballsize, power, true,
                        false);
  ball->m_direction = m_volley_direction;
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

int Game::GetNextFireBallType() {
  return m_fireball_typeDic.TakeStrongest();
}

int Game::GetNextFireBallType2() const {
  return m_fireball_typeDic.Strongest();
}
