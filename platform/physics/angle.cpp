/*
 * Measures angles in degrees. Angle gets the size from the dot product, and SignedAngle adds the
 * sign by comparing the cross product with the axis.
 */
#include "platform/physics/angle.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float Dot3(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross3(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

float Angle(Vec3 from, Vec3 to) {
  const float denominator = std::sqrt(Dot3(from, from) * Dot3(to, to));
  // Written as a negation so that NaN also gives 0.
  if (!(denominator >= 1e-15f)) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float cosine = std::clamp(Dot3(from, to) / denominator, -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(cosine))) * (180.0f / 3.14159265f);
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsigned_angle = Angle(from, to);
  // From +x to +y about +z the product is 1, so +90; swapped, it is -1 and gives -90.
  return Dot3(axis, Cross3(from, to)) < 0.0f ? -unsigned_angle : unsigned_angle;
}

float SignedAngle(Vec2 from, Vec2 to) {
  return SignedAngle(Vec3{from}, Vec3{to}, Vec3{0.0f, 0.0f, 1.0f});
}

}  // namespace zv
