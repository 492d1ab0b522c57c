#pragma once
// The launcher: its state with one routine per state, its place on the next launch point and a
// facing that turns towards a target at a fixed angular speed. The facing is the launcher's own
// value; the weapon is aimed by the controller.
#include "platform/engine/component.h"
#include "playfield/units/facing_rotation.h"

class Character : public zv::Component {
 public:
  enum class State { None = 0, Ready = 1, Idle = 2, Shoot = 3, Move = 4 };

  static constexpr float ROTATION_SPEED = 300.0f;  // degrees per second
  static constexpr float MOVE_SPEED = 1.0f;        // world units per second

  State state = State::None;
  zv::RoutineId stateCoroutine = 0;
  FacingRotation targetRotation;
  FacingRotation currentRotation;
  zv::Vec3 targetPosition;
  bool isRotating = false;

  void Update() override;

  void ChangeState(State next);
  // Puts the launcher on `targetPosition` (world) at once and turns it up, then Idle.
  void Move(zv::Vec3 targetPosition);
  void Look(zv::Vec3 forward);
  void Look2(const FacingRotation& rotation);
  // The weapon's turn about z, in degrees.
  void Look2(float z_degrees) { Look2(FacingRotation::AboutZ(z_degrees)); }

 private:
  zv::Routine ReadyRoutine();
  zv::Routine IdleRoutine();
  zv::Routine ShootRoutine();
  zv::Routine MoveRoutine();
};
