#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/cast_hit.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"

namespace zv {

// The colliders of one scene and the queries over them. There is no stepping: queries read
// every collider's current placement, so what moved this frame is seen this frame. A
// brute-force pass with a bounding-circle test per enabled collider: a board holds a few
// hundred, most of them pooled and disabled, so the queries walk a dense list of the enabled
// ones, rebuilt (in creation order) after a collider is made, destroyed or switched.
//
// Queries never allocate once the caller's vectors have grown to the largest result; they
// clear the vector first. Bad arguments are answered, not refused: a non-finite origin finds
// nothing, a negative or non-finite radius counts as 0, a negative or NaN distance as 0, a
// zero or non-finite direction tests the start only.
class PhysicsWorld {
 public:
  PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The collider lives until DestroyCollider or the world's end; hits and overlap results
  // that name it are stale after that. Ties in every query go to the collider made first.
  Collider* CreateCollider(const ColliderDef& def);
  // Null, or a collider of another world, is ignored.
  void DestroyCollider(Collider* collider);
  size_t collider_count() const { return colliders_.size(); }

  // Every active collider on a layer of layer_mask that a circle of the given radius meets
  // while moving from origin along direction for distance world units (infinity allowed),
  // one hit per collider, nearest first. Colliders the circle already touches or overlaps at
  // the start come first with distance 0, centroid = origin, the collider's surface point
  // nearest the origin and the normal of the way out from there. A contact on a corner has
  // the normal from the corner to the centroid. Returns the number of hits.
  int CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask layer_mask,
                    std::vector<CastHit>& out_hits);

  // Every active collider on the segment from start to end, ordered from start; a collider
  // containing or touching start has distance 0, point start and the normal of the way out
  // of it. centroid equals point.
  int LineCastAll(Vec2 start, Vec2 end, LayerMask layer_mask, std::vector<CastHit>& out_hits);

  // The first active collider (in creation order) touching or overlapping the circle, or null.
  Collider* OverlapCircle(Vec2 center, float radius, LayerMask layer_mask);
  // All of them, in creation order.
  int OverlapCircleAll(Vec2 center, float radius, LayerMask layer_mask,
                       std::vector<Collider*>& out_colliders);

 private:
  friend class Collider;
  friend class TransformHold;
  const std::vector<Collider*>& EnabledColliders();

  std::vector<std::unique_ptr<Collider>> colliders_;
  std::vector<Collider*> enabled_;
  bool enabled_dirty_ = false;
  int hold_depth_ = 0;
  uint64_t hold_number_ = 0;
};

// While a hold lasts, each collider's owner is asked for its transform once, at the first
// query that needs it: for a run of queries between which nothing they can see moves, such as
// the motion steps of every ball in flight against a board that stands still. Holds nest.
class TransformHold {
 public:
  explicit TransformHold(PhysicsWorld& world) : world_(world) {
    if (world_.hold_depth_++ == 0) ++world_.hold_number_;
  }
  ~TransformHold() { --world_.hold_depth_; }
  TransformHold(const TransformHold&) = delete;
  TransformHold& operator=(const TransformHold&) = delete;

 private:
  PhysicsWorld& world_;
};

}  // namespace zv
