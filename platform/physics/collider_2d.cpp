/*
 * Ties a scene node to a collider in the shared physics world. Awake builds the shape from the
 * component's fields and creates the collider, enabling and disabling only switch it, and
 * OnDestroy gives it back. In between, the world calls back for activity, layer and transform,
 * while pose changes are passed on to it.
 */
#include "platform/physics/collider_2d.h"

#include <spdlog/spdlog.h>

#include "platform/engine/component_types.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

void Collider2D::Awake() {
  // Before the collider is made: it asks whether its owner tells its moves.
  watching_ = node()->pose_watcher() == nullptr;
  if (watching_) node()->set_pose_watcher(this);
  ColliderDef def;
  def.shape = BuildShape();
  def.layer = node()->layer;
  def.user_data = this;
  def.owner = this;
  def.enabled = false;  // until OnEnable: a pooled or hidden unit costs the queries nothing
  collider_ = Physics2D::World().CreateCollider(def);
}

void Collider2D::OnEnable() {
  if (collider_ != nullptr) collider_->set_enabled(true);
}

void Collider2D::OnDisable() {
  if (collider_ != nullptr) collider_->set_enabled(false);
}

void Collider2D::OnDestroy() {
  // Only the collider that registered clears the slot; a second one on the node must leave the
  // first one's notifications running.
  if (watching_) node()->set_pose_watcher(nullptr);
  watching_ = false;
  Physics2D::World().DestroyCollider(collider_);
  collider_ = nullptr;
}

void Collider2D::PoseChanged() {
  // Still null if the pose changes between registering in Awake and the collider's creation.
  if (collider_ != nullptr) collider_->OwnerMoved();
}

// Needed only after Awake, which reads the fields itself.
void Collider2D::RebuildShape() {
  if (collider_ != nullptr) collider_->set_shape(BuildShape());
}

bool Collider2D::IsColliderActive() const {
  // The node's layer may change after creation (a brick moving to the wall, say).
  if (collider_ != nullptr) collider_->set_layer(node()->layer);
  return is_active_and_enabled();
}

Transform2D Collider2D::GetColliderTransform() const {
  const Node::WorldPose pose = node()->world_pose();
  return {{pose.position.x, pose.position.y}, pose.rotation, pose.scale};
}

const uint64_t* Collider2D::TransformVersion() const {
  return &node()->pose_version();
}

// user_data was stored as a Collider2D*, so the cast must name exactly that type, not a base or
// subclass.
Collider2D* Collider2D::Of(const Collider* collider) {
  return collider != nullptr ? static_cast<Collider2D*>(collider->user_data()) : nullptr;
}

void Collider2D::Deserialize(FieldReader& f) {
  f.Read("offset", offset);
}

void BoxCollider2D::Deserialize(FieldReader& f) {
  Collider2D::Deserialize(f);
  f.Read("size", size);
}

void CircleCollider2D::Deserialize(FieldReader& f) {
  Collider2D::Deserialize(f);
  f.Read("radius", radius);
}

void PolygonCollider2D::Deserialize(FieldReader& f) {
  Collider2D::Deserialize(f);
  if (const Json* list = f.Raw("points")) {
    points.clear();
    for (const auto& p : *list) {
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
        points.push_back({p[0].get<float>(), p[1].get<float>()});
      } else {
        spdlog::error("{}: \"points\" must be a list of [x, y]", f.context());
        // One bad entry drops the whole outline: [[0,0],[1,0],[1]] leaves no points, not two.
        points.clear();
        return;
      }
    }
  }
}

Shape PolygonCollider2D::BuildShape() const {
  std::string error;
  auto shape = Shape::Polygon(points, offset, &error);
  if (!shape) {
    spdlog::error("polygon collider on \"{}\": {}", node()->name(), error);
    // A rejected outline still yields a shape, so Awake and RebuildShape carry on.
    return Shape();
  }
  return *shape;
}

// Collider2D is left out: its BuildShape is pure virtual, so it can't be instantiated.
void RegisterPhysicsComponents(ComponentTypes& types) {
  types.Register<BoxCollider2D>("BoxCollider2D");
  types.Register<PolygonCollider2D>("PolygonCollider2D");
  types.Register<CircleCollider2D>("CircleCollider2D");
}

}  // namespace zv
