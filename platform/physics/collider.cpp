#include "platform/physics/collider.h"

namespace zv {

Collider::Collider(const ColliderDef& def)
    : shape_(def.shape),
      layer_(def.layer),
      tag_(def.tag),
      user_data_(def.user_data),
      owner_(def.owner),
      fixed_(def.transform),
      enabled_(def.enabled) {}

void Collider::set_shape(const Shape& shape) {
  shape_ = shape;
  placed_valid_ = false;
}

void Collider::set_fixed_transform(const Transform2D& transform) {
  owner_ = nullptr;
  fixed_ = transform;
}

bool Collider::IsActive() const {
  return enabled_ && (owner_ == nullptr || owner_->IsColliderActive());
}

Transform2D Collider::transform() const {
  return owner_ ? owner_->GetColliderTransform() : fixed_;
}

const WorldShape& Collider::world_shape() const {
  const Transform2D now = transform();
  if (!placed_valid_ || !(now == placed_for_)) {
    placed_ = PlaceShape(shape_, now);
    placed_for_ = now;
    placed_valid_ = true;
  }
  return placed_;
}

Bounds Collider::bounds() const {
  const WorldShape& w = world_shape();
  if (w.type == Shape::Type::kEmpty) return {placed_for_.position, placed_for_.position};
  return w.bounds;
}

}  // namespace zv
