#pragma once
#include "platform/engine/math.h"

namespace zv {

// Unsigned angle between two vectors in degrees, 0..180; 0 when either is (nearly) zero.
float Angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` in degrees, -180..180, positive when the turn is
// counter-clockwise seen from the tip of axis; exactly opposite vectors give +180.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// The same in the board plane, about +z.
float SignedAngle(Vec2 from, Vec2 to);

}  // namespace zv
