#pragma once
#include <cstdint>
#include <cstring>

#include "platform/physics/bounds.h"
#include "platform/physics/collider_owner.h"
#include "platform/physics/shape.h"
#include "platform/physics/uniform_grid.h"
#include "platform/physics/world_shape.h"

namespace zv {

class PhysicsWorld;

// What a new collider starts with. Without an owner it stays at `transform`.
struct ColliderDef {
  Shape shape;
  int layer = 0;                   // 0..31; any other value is on no layer
  int tag = 0;                     // free for the user
  void* user_data = nullptr;       // free for the user, e.g. the component that owns it
  ColliderOwner* owner = nullptr;  // when set, transform and activity come from it
  Transform2D transform;
  bool enabled = true;
};

// A shape in a PhysicsWorld, made and destroyed by the world. Its world placement is read
// from its owner (or its fixed transform) whenever a query or bounds() needs it; the placed
// shape is cached until that transform changes. Main thread only.
class alignas(64) Collider {
 public:
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  const Shape& shape() const { return shape_; }
  void set_shape(const Shape& shape);

  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  int tag() const { return tag_; }
  void set_tag(int tag) { tag_ = tag; }
  void* user_data() const { return user_data_; }
  void set_user_data(void* data) { user_data_ = data; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  // Creation order in its world: ties in every query go to the lower.
  uint64_t creation_serial() const { return serial_; }

  ColliderOwner* owner() const { return owner_; }
  void set_owner(ColliderOwner* owner);
  // From an owner that TellsMoves: its transform may have changed. Cheap when called again
  // before the next query.
  void OwnerMoved() {
    if (!marked_) Mark();
  }
  // Fixes the collider in place and drops its owner.
  void set_fixed_transform(const Transform2D& transform);

  // Takes part in queries: enabled, and its owner (if any) is active.
  bool IsActive() const { return enabled_ && (owner_ == nullptr || owner_->IsColliderActive()); }
  Transform2D transform() const { return owner_ ? owner_->GetColliderTransform() : fixed_; }
  // World axis-aligned box at the current transform (empty box at the transform's position
  // for an empty or degenerate shape).
  Bounds bounds() const;
  // The shape as placed now (inside a TransformHold: as placed when the hold first saw it).
  const WorldShape& world_shape() const;

 private:
  friend class PhysicsWorld;
  Collider(const ColliderDef& def, PhysicsWorld* world);
  const WorldShape& Place(const Transform2D& now) const;
  // Puts the collider on the world's list of those to look at again.
  void Mark();
  // Brings the placement up to the transform now, asking the owner only when it has moved.
  // Inline: a query outside a hold runs it for every owned collider.
  void Follow() const {
    if (FollowsStill()) return;
    const Transform2D now = transform();
    // Read after the transform: working it out may not move anything.
    if (owner_version_ != nullptr) seen_version_ = *owner_version_;
    if (!PlacedFor(now)) Place(now);
  }
  // Whether the placement is that of the owner's transform now, by its version alone.
  bool FollowsStill() const {
    return placed_valid_ && owner_version_ != nullptr && *owner_version_ == seen_version_;
  }

  // Whether the placement is still that of `now`, bit for bit: a changed transform, even to an
  // equal value such as -0, only costs a re-place.
  bool PlacedFor(const Transform2D& now) const {
    return placed_valid_ && std::memcmp(&now, &placed_for_, sizeof now) == 0;
  }

  // Hot fields first: the first cache line is all that reading a placement and meeting a
  // near collider need.
  PhysicsWorld* world_ = nullptr;
  int layer_ = 0;
  bool enabled_ = true;
  mutable bool placed_valid_ = false;
  // The broadphase's record: whether the grid files this collider (and where, below), the
  // placement it was filed for and the last query that met it.
  bool in_grid_ = false;
  bool large_ = false;  // too big for the cells: in the world's list of large colliders
  ColliderOwner* owner_ = nullptr;
  mutable uint64_t placed_hold_ = 0;    // the hold whose placement placed_ is
  mutable uint32_t place_version_ = 0;  // counts the placements
  uint32_t grid_version_ = 0;           // the placement the grid files
  uint32_t visit_stamp_ = 0;
  // Whether the owner tells its moves; whether the collider is on the world's list of moved
  // ones; whether it is on the world's list of enabled ones.
  bool tells_moves_ = false;
  bool marked_ = false;
  bool listed_ = false;
  const uint64_t* owner_version_ = nullptr;  // the owner's TransformVersion()
  mutable uint64_t seen_version_ = 0;        // its value when the placement was last checked
  uint64_t serial_ = 0;                      // creation order
  mutable Transform2D placed_for_;
  CellRange grid_range_;
  Transform2D fixed_;
  mutable WorldShape placed_;
  Shape shape_;
  int tag_ = 0;
  void* user_data_ = nullptr;
};

}  // namespace zv
