/*
 * Converts a drag or a bar position to an aim angle and clamps it on both sides of the wrap at 0.
 */
#include "play/aim_angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
}

float AimAngleOfDrag(zv::Vec2 d) {
  float a = std::atan2(-d.x, d.y) * kDegreesPerRadian;
  if (a < 0.0f) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

float AimAngleOfBar(float x, float g) {
  if (x < -g) return 83.0f;
  if (x > g) return 277.0f;
  if (!(g > 0.0f)) return 0.0f;
  const float a = std::fabs(x) * 85.0f / g;
  return x > 0.0f ? 360.0f - a : a;
}

float ClampAimAngle(float a) {
  return a < 180.0f ? std::min(a, kAimLimitDegrees) : std::max(a, 360.0f - kAimLimitDegrees);
}
