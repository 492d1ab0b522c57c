/*
 * Keeps a collider's world placement in step with its owner or fixed transform. The setters place
 * nothing: they mark the collider and raise dirty bits on the world, and world_shape() brings the
 * placement up to date when asked. The cache is mutable, so const readers such as bounds() may
 * rewrite it.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"

namespace zv {

// The owner's version is kept as a pointer and read again by FollowsStill(), so it must stay valid
// as long as the owner is set.
Collider::Collider(const ColliderDef& def, PhysicsWorld* world)
    : world_(world),
      layer_(def.layer),
      enabled_(def.enabled),
      owner_(def.owner),
      tells_moves_(def.owner != nullptr && def.owner->TellsMoves()),
      owner_version_(def.owner != nullptr ? def.owner->TransformVersion() : nullptr),
      fixed_(def.transform),
      shape_(def.shape),
      tag_(def.tag),
      user_data_(def.user_data) {}

void Collider::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (world_ != nullptr) world_->dirty_ |= PhysicsWorld::kListsDirty;
}

void Collider::Mark() {
  if (world_ != nullptr) world_->MarkMoved(*this);
}

// A change of shape, owner or fixed place is seen by the next query, inside a hold too (unless
// the hold has seen the collider already: then after it).
void Collider::set_shape(const Shape& shape) {
  shape_ = shape;
  // Follow() compares only versions and transforms, so it would go on accepting the old shape's
  // placement.
  placed_valid_ = false;
  OwnerMoved();
  if (world_ != nullptr) world_->dirty_ |= PhysicsWorld::kPlacementsDirty;
}

void Collider::set_owner(ColliderOwner* owner) {
  owner_ = owner;
  tells_moves_ = owner != nullptr && owner->TellsMoves();
  owner_version_ = owner != nullptr ? owner->TransformVersion() : nullptr;
  placed_valid_ = false;  // the seen version was another owner's
  OwnerMoved();
  if (world_ != nullptr)
    world_->dirty_ |= PhysicsWorld::kPlacementsDirty | PhysicsWorld::kListsDirty;
}

void Collider::set_fixed_transform(const Transform2D& transform) {
  owner_ = nullptr;
  tells_moves_ = false;
  // With no version to trust, Follow() compares fixed_ itself with the placed transform, so the
  // cache need not be dropped here.
  owner_version_ = nullptr;
  fixed_ = transform;
  OwnerMoved();
  if (world_ != nullptr)
    world_->dirty_ |= PhysicsWorld::kPlacementsDirty | PhysicsWorld::kListsDirty;
}

const WorldShape& Collider::world_shape() const {
  const bool held = world_ != nullptr && world_->hold_depth_ > 0;
  if (held && placed_valid_ && placed_hold_ == world_->hold_number_) return placed_;
  // Stamped even if Follow() finds nothing changed, so later calls in this hold return early
  // without asking the owner.
  if (held) placed_hold_ = world_->hold_number_;
  Follow();
  return placed_;
}

const WorldShape& Collider::Place(const Transform2D& now) const {
  placed_ = PlaceShape(shape_, now);
  placed_for_ = now;
  placed_valid_ = true;
  // Moves on with each placement, so the one noted in grid_version_ can be told from a newer one.
  ++place_version_;
  return placed_;
}

Bounds Collider::bounds() const {
  // Must come first: it also refreshes placed_for_, which the empty case reads.
  const WorldShape& w = world_shape();
  if (w.type == Shape::Type::kEmpty) return {placed_for_.position, placed_for_.position};
  return w.bounds;
}

}  // namespace zv
