/*
 * Runs the launcher as a state machine beside a facing that turns a little each frame. ChangeState
 * stops the routine of the old state before it starts the next, and the shoot and move routines
 * lead back to Idle through it. Look and Look2 only set a target and wake Update, which turns
 * towards it, pauses during Shoot and rests once settled.
 */
#include "playfield/units/character.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace {
constexpr float kSettledDegrees = 0.1f;
constexpr float kArrivedDistance = 0.01f;
constexpr zv::Vec3 kUp{0.0f, 1.0f, 0.0f};

float Length(zv::Vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
}  // namespace

void Character::Update() {
  if (!isRotating) {
    RestUpdate();  // until Look or Look2 gives it a new facing
    return;
  }
  if (state == State::Shoot) return;
  const float dt = zv::Engine::current().time().delta;
  // At 300 degrees per second, a frame of 0.02 s turns the facing by at most 6 degrees.
  currentRotation =
      FacingRotation::RotateTowards(currentRotation, targetRotation, ROTATION_SPEED * dt);
  if (FacingRotation::Angle(currentRotation, targetRotation) < kSettledDegrees) isRotating = false;
}

void Character::ChangeState(State next) {
  if (stateCoroutine != 0) StopRoutine(stateCoroutine);
  stateCoroutine = 0;
  state = next;
  switch (next) {
    case State::Ready:
      stateCoroutine = StartRoutine(ReadyRoutine());
      break;
    case State::Idle:
      stateCoroutine = StartRoutine(IdleRoutine());
      break;
    case State::Shoot:
      stateCoroutine = StartRoutine(ShootRoutine());
      break;
    case State::Move:
      stateCoroutine = StartRoutine(MoveRoutine());
      break;
    default:
      break;
  }
}

void Character::Move(zv::Vec3 target) {
  targetPosition = target;
  node()->set_position(target);
  Look(kUp);
  ChangeState(State::Idle);
}

void Character::Look(zv::Vec3 forward) {
  targetRotation = FacingRotation::LookAlong(forward);
  isRotating = true;
  WakeUpdate();
}

void Character::Look2(const FacingRotation& rotation) {
  targetRotation = rotation;
  isRotating = true;
  WakeUpdate();
}

zv::Routine Character::ReadyRoutine() {
  co_await zv::NextFrame{};
}

zv::Routine Character::IdleRoutine() {
  // Asked each frame without resuming the routine.
  co_await zv::WaitUntil{[this] { return state != State::Idle; }};
}

zv::Routine Character::ShootRoutine() {
  // The wait lets ChangeState store this routine's id before the routine changes the state itself.
  co_await zv::NextFrame{};
  ChangeState(State::Idle);
}

zv::Routine Character::MoveRoutine() {
  const bool to_the_right = targetPosition.x > node()->position().x;
  Look(to_the_right ? zv::Vec3{0, 0, 1} : zv::Vec3{0, 0, -1});
  for (;;) {
    co_await zv::NextFrame{};
    const zv::Vec3 p = node()->position();
    const zv::Vec3 to = targetPosition - p;
    const float d = Length(to);
    const float step = MOVE_SPEED * zv::Engine::current().time().delta;
    // The first case prevents overshooting and also covers a distance of 0, which would otherwise
    // be divided by. With a step of 0.02 and 0.05 to go, the launcher covers 0.4 of the way.
    node()->set_position(d <= step ? targetPosition : p + to * (step / d));
    if (Length(targetPosition - node()->position()) <= kArrivedDistance) {
      Look(kUp);
      ChangeState(State::Idle);
      co_return;
    }
  }
}
