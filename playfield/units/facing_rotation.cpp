/*
 * Does the quaternion arithmetic behind a facing: building rotations, measuring the angle between
 * two and turning one towards another. RotateTowards takes its step from Angle and normalises the
 * result, so rounding does not build up over many frames.
 */
#include "playfield/units/facing_rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float Dot(const FacingRotation& a, const FacingRotation& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

FacingRotation Normalized(FacingRotation q) {
  const float len = std::sqrt(Dot(q, q));
  if (len <= 0.0f) return FacingRotation::Identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}
}  // namespace

FacingRotation FacingRotation::AboutZ(float degrees) {
  // A quaternion holds half the angle: 90 degrees gives z and w of about 0.707.
  const float half = degrees / kDegrees / 2.0f;
  return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

FacingRotation FacingRotation::LookAlong(zv::Vec3 forward) {
  const float len =
      std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
  if (len <= 0.0f) return Identity();
  const zv::Vec3 f{forward.x / len, forward.y / len, forward.z / len};
  const float d = f.z;                                  // dot with (0, 0, 1)
  // For the opposite direction the formula below yields four zeros, which Normalized would turn
  // into identity, so a fixed axis is used.
  if (d < -0.999999f) return {0.0f, 1.0f, 0.0f, 0.0f};  // half a turn about y
  // Axis (0, 0, 1) × f, angle through the half-vector formula.
  return Normalized({-f.y, f.x, 0.0f, 1.0f + d});
}

float FacingRotation::Angle(const FacingRotation& a, const FacingRotation& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
  // rounding from pushing acos out of its range.
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kDegrees;
}

FacingRotation FacingRotation::RotateTowards(const FacingRotation& from, const FacingRotation& to,
                                             float max_degrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  const float t = std::min(1.0f, max_degrees / angle);
  float cos_half = Dot(from, to);
  FacingRotation target = to;
  if (cos_half < 0.0f) {  // the shortest way
    cos_half = -cos_half;
    target = {-to.x, -to.y, -to.z, -to.w};
  }
  // Nearly equal rotations would make the sine below almost 0 and the division unstable.
  if (cos_half > 0.999999f) return to;
  const float half = std::acos(cos_half);
  const float s = std::sin(half);
  const float a = std::sin((1.0f - t) * half) / s;
  const float b = std::sin(t * half) / s;
  return Normalized({from.x * a + target.x * b, from.y * a + target.y * b,
                     from.z * a + target.z * b, from.w * a + target.w * b});
}
