#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// xorshift64*: the tests' own seeded source, the same on every standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  float Float(float a, float b) {  // [a, b]
    return a + (b - a) * static_cast<float>(Next() >> 40) / static_cast<float>((1 << 24) - 1);
  }
  int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a)); }
  bool Chance(float p) { return Float(0.0f, 1.0f) < p; }

 private:
  uint64_t state_;
};

// An owner standing in for a scene node; with `tells` set before its collider is made, one that
// numbers its transforms and tells the collider of each change (Moved), as a node does.
struct FakeOwner final : ColliderOwner {
  bool active = true;
  bool tells = false;
  Transform2D transform;
  uint64_t version = 0;
  Collider* collider = nullptr;
  bool IsColliderActive() const override { return active; }
  Transform2D GetColliderTransform() const override { return transform; }
  const uint64_t* TransformVersion() const override { return tells ? &version : nullptr; }
  bool TellsMoves() const override { return tells; }
  // Call after each change of the transform.
  void Moved() {
    ++version;
    if (tells && collider != nullptr) collider->OwnerMoved();
  }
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
