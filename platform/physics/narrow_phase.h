#pragma once
#include "platform/physics/world_shape.h"

namespace zv {

// Where a moving circle first touches a shape.
struct Contact {
  float distance = 0.0f;  // travel along the direction; 0 when overlapping at the start
  Vec2 point;             // on the shape's surface
  Vec2 normal;            // unit, pointing out of the shape towards the circle's centre
};

// Sweeps a circle of the given radius from origin along the unit direction (or the zero
// vector, which tests the start only) for at most max_distance. A circle already touching or
// overlapping the shape reports distance 0, the shape's surface point nearest the origin and
// the way out from there.
bool CastCircle(const WorldShape& shape, Vec2 origin, float radius, Vec2 direction,
                float max_distance, Contact& out);

// Whether a circle touches or overlaps the shape.
bool OverlapsCircle(const WorldShape& shape, Vec2 center, float radius);

}  // namespace zv
