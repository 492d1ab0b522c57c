#pragma once
// What a cast hit met, as the board sees it: the object behind the collider, its tag, name,
// place and unit, and the two ways hits are compared.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/cast_hit.h"
#include "platform/physics/layer_mask.h"

namespace zv {
class Node;
}
class Brick;
class Item;

inline constexpr std::string_view kTagBrick = "Brick";
inline constexpr std::string_view kTagItem = "Item";
inline constexpr std::string_view kTagWall = "Wall";

// Every layer but "Ignore Raycast" (2): what a ball's sweep and the blasts look at.
inline constexpr zv::LayerMask kDefaultCastLayers = zv::kAllLayers & ~zv::LayerBit(2);

// Two places are one place when their squared distance is below this (single precision).
inline constexpr float kSamePlaceSq = 1e-10f;

// The children of a container (none for null) as a list, so that a pass may move or release
// some of them while it walks.
std::vector<zv::Node*> ChildrenOf(const zv::Node* container);

// The node that carries the hit collider, or null for a collider without a component.
zv::Node* HitNode(const zv::CastHit& hit);
// Its tag, or empty.
std::string_view HitTag(const zv::CastHit& hit);
Brick* HitBrick(const zv::CastHit& hit);
Item* HitItem(const zv::CastHit& hit);
// The object's world position (zero without an object).
zv::Vec3 HitPosition(const zv::CastHit& hit);
const std::string& HitName(const zv::CastHit& hit);

// Whether `candidate` is the hit of a contact that was recorded with this hit, object name and
// object position: equal distances, equal names, positions closer than kSamePlaceSq.
bool IsContactHit(const zv::CastHit& contact, const std::string& name, zv::Vec3 position,
                  const zv::CastHit& candidate, float same_place_sq = kSamePlaceSq);
// Whole-record equality, for list membership and removal.
bool SameCastHit(const zv::CastHit& a, const zv::CastHit& b);

// Squared distance in x and y.
inline float SqDistanceXY(zv::Vec3 a, zv::Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}
inline float SqDistanceXY(zv::Vec2 a, zv::Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}
inline float SqLength3(zv::Vec3 v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}
inline float Dot3(zv::Vec3 a, zv::Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Divided by its length when that is above 0.00001, else the zero vector.
zv::Vec3 NormalizeOrZero(zv::Vec3 v);
// r = d - 2 (d . n) n
inline zv::Vec3 Reflect(zv::Vec3 d, zv::Vec3 n) {
  const float k = 2.0f * Dot3(d, n);
  return {d.x - k * n.x, d.y - k * n.y, d.z - k * n.z};
}
// std::sqrt of a sum of squares, bit for bit (the one rounding of an IEEE square root), without
// the test for a negative argument that std::sqrt makes to set errno: such a sum is never below
// zero, and the test kept a library call on the path of every landed ball's slide.
inline float RootOfSquares(float sum) {
#if defined(__GNUC__) && defined(__SSE__)
  float root;
  asm("sqrtss %1, %0" : "=x"(root) : "x"(sum));
  return root;
#else
  return std::sqrt(sum);
#endif
}
// Moves `from` toward `to` by at most `max_delta`, straight, without overshooting. Inline: a
// landed ball slides home with it every frame.
inline zv::Vec3 MoveTowards(zv::Vec3 from, zv::Vec3 to, float max_delta) {
  const zv::Vec3 d = to - from;
  const float sq = SqLength3(d);
  if (sq == 0.0f || (max_delta >= 0.0f && sq <= max_delta * max_delta)) return to;
  const float dist = RootOfSquares(sq);
  return {from.x + d.x / dist * max_delta, from.y + d.y / dist * max_delta,
          from.z + d.z / dist * max_delta};
}
