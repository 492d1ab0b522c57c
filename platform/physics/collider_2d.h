#pragma once
// Colliders as components: each puts one shape of its node into the physics world, on the
// node's layer, following the node's world transform at every query. An inactive node or a
// disabled component has no active collider. The first collider of a node watches the node's
// pose and tells the world of each change, so that queries read only the colliders that moved;
// any further collider of the same node is read at every query instead.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_types.h"
#include "platform/engine/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_owner.h"
#include "platform/physics/physics_world.h"

namespace zv {

// The world every collider component joins (one for the run, like the scene clock).
class Physics2D {
 public:
  // Inline: every ball's every motion step asks for it.
  static PhysicsWorld& World() {
    static PhysicsWorld world;
    return world;
  }
};

class Collider2D : public Component, public ColliderOwner, private PoseWatcher {
 public:
  Vec2 offset;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(FieldReader& f) override;

  bool IsColliderActive() const override;
  Transform2D GetColliderTransform() const override;
  const uint64_t* TransformVersion() const override;
  bool TellsMoves() const override { return watching_; }

  Collider* collider() const { return collider_; }
  // Call after changing the size fields.
  void RebuildShape();
  // The component behind a query hit, or null.
  static Collider2D* Of(const Collider* collider);

 protected:
  virtual Shape BuildShape() const = 0;

 private:
  void PoseChanged() override;

  Collider* collider_ = nullptr;
  bool watching_ = false;  // the node's pose watcher
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1.0f, 1.0f};
  void Deserialize(FieldReader& f) override;

 protected:
  Shape BuildShape() const override { return Shape::Box(size, offset); }
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  void Deserialize(FieldReader& f) override;

 protected:
  Shape BuildShape() const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void Deserialize(FieldReader& f) override;

 protected:
  Shape BuildShape() const override { return Shape::Circle(radius, offset); }
};

void RegisterPhysicsComponents(ComponentTypes& types);

}  // namespace zv
