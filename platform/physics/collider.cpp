#include "platform/physics/collider.h"

namespace zv {

Collider::Collider(const ColliderDef& def)
    : layer_(def.layer),
      enabled_(def.enabled),
      owner_(def.owner),
      fixed_(def.transform),
      shape_(def.shape),
      tag_(def.tag),
      user_data_(def.user_data) {}

void Collider::set_shape(const Shape& shape) {
  shape_ = shape;
  placed_valid_ = false;
}

void Collider::set_fixed_transform(const Transform2D& transform) {
  owner_ = nullptr;
  fixed_ = transform;
}

const WorldShape& Collider::Place(const Transform2D& now) const {
  placed_ = PlaceShape(shape_, now);
  placed_for_ = now;
  placed_valid_ = true;
  return placed_;
}

Bounds Collider::bounds() const {
  const WorldShape& w = world_shape();
  if (w.type == Shape::Type::kEmpty) return {placed_for_.position, placed_for_.position};
  return w.bounds;
}

}  // namespace zv
