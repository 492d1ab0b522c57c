/*
 * Reduces an angle to one turn before taking cosine and sine, so -90 becomes 270 and gets the
 * exact pair (0, -1).
 */
#include "platform/physics/transform2d.h"

#include <cmath>

namespace zv {

Rotation2D Rotation2D::FromDegrees(float degrees) {
  if (!std::isfinite(degrees)) return {};
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself.
  if (d == 0.0f || d == 360.0f) return {1.0f, 0.0f};
  if (d == 90.0f) return {0.0f, 1.0f};
  if (d == 180.0f) return {-1.0f, 0.0f};
  if (d == 270.0f) return {0.0f, -1.0f};
  const float rad = d * (3.14159265358979f / 180.0f);
  return {std::cos(rad), std::sin(rad)};
}

}  // namespace zv
