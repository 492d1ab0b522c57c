// Waiting for the volley in the Waiting state: until every ball is home, the first ball to land
// settles on a valid launch point and the launcher follows it; then the turn ends.
#include <algorithm>
#include <cmath>

#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/character.h"
#include "playfield/units/item.h"

namespace {

float Distance(zv::Vec3 a, zv::Vec3 b) {
  const zv::Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A critically damped spring towards `target` (no speed limit), `velocity` carried between
// calls. A step never overshoots the target.
zv::Vec3 SmoothDamp(zv::Vec3 current, zv::Vec3 target, zv::Vec3& velocity, float smooth_time,
                    float dt) {
  // The caller's smooth time is ten frame times, so a zero-length frame would otherwise divide by
  // zero.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Stands in for exp(-x). With a smooth time of 10 * dt, x is 0.2 and decay is 1 / 1.221 = 0.819.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const zv::Vec3 change = current - target;
  const zv::Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  zv::Vec3 out = target + (change + temp) * decay;
  const zv::Vec3 to_target = target - current, past = out - target;
  // A positive dot product means the step passed the target. Setting out first makes the new
  // velocity zero, and dt is tested because it divides.
  if (to_target.x * past.x + to_target.y * past.y + to_target.z * past.z > 0.0f && dt > 0.0f) {
    out = target;
    velocity = (out - target) * (1.0f / dt);
  }
  return out;
}

// Zero marks a code that is no ball; ProcessWaiting then leaves sizes and scales alone.
float SpriteSizeOf(int code) {
  return IsBallCode(code) ? static_cast<float>(*BallSpriteSize(BallSizeClass(code))) : 0.0f;
}

}  // namespace

// Before a first ball is known, a lone ball in flight gives false; ProcessWaiting still holds on,
// because it also waits for MoveToFirstFallenBall, which needs a landed ball or a cancel to end.
bool Game::BallsStillOut() const {
  const zv::Node* container = ballContainer->node();
  if (firstFallenBall != nullptr) {
    const zv::Node* first = firstFallenBall->node();
    for (size_t i = container->child_count(); i-- > 0;)
      if (container->child(i) != first) return true;
    return false;
  }
  return container->child_count() >= 2;
}

zv::Routine Game::ProcessWaiting() {
  StartRoutine(HelpWanderingBall());
  const zv::RoutineId move = StartRoutine(MoveToFirstFallenBall());
  auto& routines = zv::Engine::current().routines();

  while (BallsStillOut()) co_await zv::NextFrame{};
  while (routines.IsRunning(move)) co_await zv::NextFrame{};
  // Reached on a cancel too, since the move routine stops on the same flag; leaving here skips the
  // turn reset and the state change.
  if (isballreturn) co_return;  // a turn cancel took over

  ballresetBtn->disabled = true;
  ballreturnBtn->disabled = true;
  if (dummyBall != nullptr && firstFallenBall != nullptr) {
    dummyBall->node()->set_position(firstFallenBall->node()->position());
    const zv::Node* parent = dummyBall->node()->parent();
    // World turn less the parent's gives the local one: 30 under a parent at 10 sets 20.
    dummyBall->node()->set_local_rotation(firstFallenBall->node()->rotation() -
                                          (parent != nullptr ? parent->rotation() : 0.0f));
    if (const float size = SpriteSizeOf(m_defaultballsize); size > 0.0f) {
      for (zv::Sprite* s : {dummyBall_sprite, refelctBall_sprite}) {
        if (s == nullptr) continue;
        s->width = size;
        s->height = size;
      }
      // Undoes the zero scale by which ProcessFire_1 hid the dummy when firing began.
      dummyBall->node()->set_local_scale({1.0f, 1.0f, 1.0f});
      if (refelctBall != nullptr) refelctBall->node()->set_local_scale({1.0f, 1.0f, 1.0f});
    }
  }
  if (firstFallenBall != nullptr) firstFallenBall->Destroy();
  firstFallenBall = nullptr;
  ballContainer->node()->set_position(character->node()->position());

  for (Item* item : touchedItems) {
    if (item == nullptr) continue;
    const int t = static_cast<int>(item->itemType);
    if (t >= 2 && t <= 5) {
      item->DesTroyAniStart();
    } else if (item->itemType != ItemType::None) {
      item->Destroy();
    }
  }
  touchedItems.clear();
  clonedBalls.clear();

  currentturn_addscore = 0;
  addscore = 10;
  acceltime = 0.0f;
  isaccel = isaccelboost = false;
  StartRoutine(AccelEnd());
  TimeManager::Instance()->AccelEnd();
  isballplus_changepanel = false;
  StartRoutine(ChangeBtnPlay2());
  // Comes last, so that Ready is entered with score, speed and item lists already reset.
  ChangeState(State::Ready);
}

zv::Routine Game::MoveToFirstFallenBall() {
  while (firstFallenBall == nullptr) {
    // Without this exit, a cancelled volley with no landed ball would keep ProcessWaiting waiting
    // for this routine.
    if (isballreturn) co_return;
    co_await zv::NextFrame{};
  }
  if (isballreturn) co_return;

  // Ball and launcher share this x: with a limit of 2, a ball at 2.3 is drawn back to 2.
  const float x = std::clamp(firstFallenBall->node()->position().x, -checkvalue_1f, checkvalue_1f);
  zv::Vec3 newPosition = character->node()->position();
  newPosition.x = x;
  zv::Vec3 move_firstFallenBall = firstFallenBall->node()->position();
  move_firstFallenBall.x = x;

  while (firstFallenBall != nullptr) {
    const float dt = zv::Engine::current().time().delta;
    zv::Node* n = firstFallenBall->node();
    // The smooth time is ten frames, so dt cancels out and the glide is counted in frames, not
    // seconds. From rest, the first step leaves 1.2 * 0.819 = 0.983 of the distance.
    n->set_position(SmoothDamp(n->position(), move_firstFallenBall, _Velocity, 10.0f * dt, dt));
    // The spring only nears its target, so the last thousandth is closed by hand to end the loop.
    if (Distance(n->position(), move_firstFallenBall) < 0.001f) {
      n->set_position(move_firstFallenBall);
      break;
    }
    co_await zv::NextFrame{};
  }

  character->Move(newPosition);
  while (character->state == Character::State::Move) co_await zv::NextFrame{};

  if (blockcount > 0) {
    // Repeats the side switch of OnBallTouchGround, because clamping may have left the launcher at
    // another x than the landing.
    const float cx = character->node()->local_position().x;
    ballCountText_L->node()->SetActive(cx >= 275.0f);
    ballCountText_R->node()->SetActive(cx < 275.0f);
    ballCountObj_R->mutable_local_position().x = cx;
    ballCountObj_L->mutable_local_position().x = cx;
  }
}

zv::Routine Game::HelpWanderingBall() {
  const zv::Time& time = zv::Engine::current().time();
  lastBrickTouchTime = static_cast<float>(time.time);
  for (;;) {
    const zv::Node* container = ballContainer->node();
    if (container->child_count() == 0) co_return;
    // Game speed shortens the wait: a timeout of 10 at speed 2 runs out after 5.
    if (static_cast<float>(time.time) - lastBrickTouchTime >
        BALL_WANDERING_CHECK_TIMEOUT / gameSpeed) {
      // The latest ball still out; it gets no help beyond being found (the volley's own rules
      // steer a ball off flat paths, and the recall ends a volley that takes too long).
      const zv::Node* first = firstFallenBall != nullptr ? firstFallenBall->node() : nullptr;
      for (size_t i = container->child_count(); i-- > 0;) {
        if (container->child(i) != first) {
          ++m_wandering_found;
          break;
        }
      }
      // Restarting the clock limits the count to one per timeout instead of one per frame.
      lastBrickTouchTime = static_cast<float>(time.time);
    }
    co_await zv::NextFrame{};
  }
}
