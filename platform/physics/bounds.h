/*
 * An axis-aligned box stored as two corners, from which centre, size and half-size are worked out
 * on each call.
 */
#pragma once
#include "platform/engine/math.h"

namespace zv {

// Axis-aligned box in world units.
struct Bounds {
  Vec2 min;
  Vec2 max;

  constexpr Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  constexpr Vec2 size() const { return max - min; }
  constexpr Vec2 extents() const { return size() * 0.5f; }
  // Edges count as inside, so a box of zero size still contains its one point.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace zv
