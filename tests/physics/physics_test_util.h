#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics_world.h"

namespace zv::test {

inline constexpr float kTol = 1e-5f;

inline Collider* AddFixed(PhysicsWorld& world, const Shape& shape, Vec2 position = {},
                          int layer = 0, int tag = 0) {
  ColliderDef def;
  def.shape = shape;
  def.transform.position = position;
  def.layer = layer;
  def.tag = tag;
  return world.CreateCollider(def);
}

// An owner standing in for a scene node.
struct FakeOwner final : ColliderOwner {
  bool active = true;
  Transform2D transform;
  bool IsColliderActive() const override { return active; }
  Transform2D GetColliderTransform() const override { return transform; }
};

inline Vec2 Unit(Vec2 v) {
  return v / v.Length();
}

#define EXPECT_VEC_NEAR(actual, expected, tol) \
  do {                                         \
    const ::zv::Vec2 a_ = (actual);            \
    const ::zv::Vec2 e_ = (expected);          \
    EXPECT_NEAR(a_.x, e_.x, tol) << #actual;   \
    EXPECT_NEAR(a_.y, e_.y, tol) << #actual;   \
  } while (0)

}  // namespace zv::test
