#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/cast_hit.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"

namespace zv {

// The colliders of one scene and the queries over them. There is no stepping: queries read
// every collider's current placement, so what moved this frame is seen this frame. The
// enabled colliders are filed in a uniform grid (UniformGrid) with cells about a brick wide,
// kept current as they move, switch, change shape, are pooled or destroyed: each query first
// brings the grid up to date with the placements (outside a TransformHold at every query,
// inside one only at its first), then visits only the cells its swept circle crosses. Bringing
// it up to date reads only the colliders that changed: those whose owners told of a move
// (ColliderOwner::TellsMoves) or whose setters were called, and every one whose owner does not
// tell; a fixed collider moves only through its setters. Colliders too big for the cells are left
// out of the grid's layout; those that take few cells all the same (a wall along an edge) are filed
// in them, the rest are tried by every query. Answers do not depend on the grid: ties go to
// creation order, and every collider near enough to be met is tried with the exact tests.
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
  // The grid's cell side (0 before the first query that found a collider), for tests.
  float grid_cell_size() const { return grid_.cell_size(); }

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
  // What a query must bring up to date first, besides the moved colliders.
  static constexpr uint8_t kListsDirty = 1;       // a collider was switched, made or destroyed
  static constexpr uint8_t kPlacementsDirty = 2;  // a shape, owner or fixed place changed
  static constexpr uint8_t kGridDirty = 4;        // the grid is to be laid out anew

  // Brings the enabled list and the grid up to the placements a query is to see.
  void Refresh() {
    if (!Fresh()) RefreshNow();
  }
  // Whether nothing a query can see changed since the last: inside a hold, one that looked
  // already, with no setter called since (its owners' moves wait for its end); outside one, no
  // collider changed and none has an owner that does not tell its moves.
  bool Fresh() const {
    if (dirty_ != 0) return false;
    return hold_depth_ > 0 ? refreshed_hold_ == hold_number_ : moved_.empty() && polled_.empty();
  }
  void RefreshNow();
  void MarkMoved(Collider& c);
  void FollowMoved(bool held);
  void SyncEnabled();
  void File(Collider& c);
  void Unfile(Collider& c);
  void RebuildGrid();
  // The colliders whose enclosing circle the swept circle reaches, once each and in no
  // particular order; by_box: only those whose box meets the sweep's box. Valid until the next
  // query. Inlined in each query: called apart, its arguments and the query's own values cost
  // more moves to and from the stack than a cast that meets nothing costs in all.
  [[gnu::always_inline]] inline std::span<Collider* const> GatherNear(Vec2 origin, Vec2 d,
                                                                      float max_t, float radius,
                                                                      const Bounds& sweep,
                                                                      bool by_box);
  // The exact casts against what GatherNear found, apart from the query: the values they keep
  // across their calls cost the query nothing when nothing is near.
  [[gnu::noinline]] int CastNear(std::span<Collider* const> near, Vec2 origin, float radius, Vec2 d,
                                 float max_t, LayerMask layer_mask, std::vector<CastHit>& out_hits);

  std::vector<std::unique_ptr<Collider>> colliders_;
  std::vector<Collider*> enabled_;  // in creation order
  std::vector<Collider*> polled_;   // the enabled ones whose owners do not tell their moves
  std::vector<Collider*> moved_;    // the marked ones, to be read again (with room for all)
  uint8_t dirty_ = kGridDirty;
  int hold_depth_ = 0;
  uint64_t hold_number_ = 0;
  uint64_t refreshed_hold_ = 0;  // the hold whose placements the grid files
  uint64_t next_serial_ = 0;
  uint32_t visit_stamp_ = 0;
  UniformGrid grid_;
  std::vector<GridEntry> large_;
  std::vector<float> scratch_;
  std::vector<Collider*> near_;  // what the query at hand gathered, with room for every collider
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
