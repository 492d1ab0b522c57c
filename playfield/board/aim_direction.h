#pragma once
// The flight direction of an aim angle (degrees counter-clockwise from straight up):
// (-sin a, cos a, 0). Worked out once a volley from the angle itself, never read back from a
// node's turn.
#include <cmath>
#include <numbers>

#include "platform/engine/math.h"

inline zv::Vec3 AimDirection(float degrees) {
  const float r = degrees / (180.0f / std::numbers::pi_v<float>);
  return {-std::sin(r), std::cos(r), 0.0f};
}
