#pragma once
#include "platform/engine/math.h"

namespace zv {

class Collider;

// One collider met by a cast.
struct CastHit {
  Collider* collider = nullptr;
  Vec2 centroid;          // centre of the cast circle at the moment of contact
  Vec2 point;             // contact point on the collider's surface
  Vec2 normal;            // unit surface normal at the point, towards the centroid
  float distance = 0.0f;  // travel along the cast; 0 for a collider overlapped at the start
  float fraction = 0.0f;  // distance over the cast length (0 for a cast of length 0 or infinity)
};

}  // namespace zv
