#pragma once
#include "platform/engine/math.h"

namespace zv {

// Where a collider sits in the world: position, rotation in degrees (counter-clockwise) and
// scale, applied to the collider's local shape as scale, then rotation, then translation.
struct Transform2D {
  Vec2 position;
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};

  constexpr bool operator==(const Transform2D&) const = default;
};
static_assert(sizeof(Transform2D) == 5 * sizeof(float), "compared bitwise, so no padding");

// Cosine and sine of an angle in degrees, exact for multiples of 90 so that axis-aligned
// boards keep exact corners.
struct Rotation2D {
  float c = 1.0f;
  float s = 0.0f;

  static Rotation2D FromDegrees(float degrees);
  constexpr Vec2 Apply(Vec2 v) const { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
};

}  // namespace zv
