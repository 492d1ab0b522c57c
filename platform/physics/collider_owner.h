#pragma once
#include <cstdint>

#include "platform/physics/transform2d.h"

namespace zv {

// Whatever carries a collider in the scene. The world asks it at query time, so a collider
// follows its owner in the same frame without a synchronisation step. For each query the
// world reads the transform first, asks IsColliderActive only when the collider is near, and
// only then reads the collider's layer, so an owner may bring the layer up to date in
// IsColliderActive. Its transform may thus be asked for while it is inactive. An owner must
// destroy its collider before it goes away itself.
class ColliderOwner {
 public:
  virtual bool IsColliderActive() const = 0;
  virtual Transform2D GetColliderTransform() const = 0;
  // A number that changes whenever GetColliderTransform's answer may have changed, living as
  // long as the owner; null when there is none, and then the transform is asked for at every
  // query that needs it. With it, a collider that stands still costs a query one comparison.
  virtual const uint64_t* TransformVersion() const { return nullptr; }
  // Whether the owner calls Collider::OwnerMoved at each change of its TransformVersion, from
  // the collider's creation (or set_owner) on: the world then reads the transform only after
  // such a call, and a board that stands still costs a query nothing. Asked once, then.
  virtual bool TellsMoves() const { return false; }

 protected:
  ~ColliderOwner() = default;
};

}  // namespace zv
