#pragma once
// A rotation in 3D as a unit quaternion, for the launcher's facing: look rotations and a turn
// towards a target by a bounded angle.
#include "platform/engine/math.h"

struct FacingRotation {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  static FacingRotation Identity() { return {}; }
  static FacingRotation AboutZ(float degrees);
  // The rotation that turns the forward axis (0, 0, 1) onto `forward` by the shortest arc;
  // identity for a zero vector.
  static FacingRotation LookAlong(zv::Vec3 forward);

  // Angle in degrees between two rotations, 0 to 180.
  static float Angle(const FacingRotation& a, const FacingRotation& b);
  // `from` turned towards `to` by at most `max_degrees` (spherical interpolation).
  static FacingRotation RotateTowards(const FacingRotation& from, const FacingRotation& to,
                                      float max_degrees);
};
