#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/narrow_phase.h"

namespace zv {
namespace {

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

float SanitizeRadius(float r) {
  return r >= 0.0f && std::isfinite(r) ? r : 0.0f;
}

// Unit direction, or zero when there is none to take.
Vec2 UnitDirection(Vec2 d) {
  if (!Finite(d)) return {};
  const float len = d.Length();
  if (!(len > 0.0f) || !std::isfinite(len)) return {};
  const Vec2 u = d / len;
  return u.SqrLength() > 0.5f ? u : Vec2{};
}

bool OnMask(const Collider& c, LayerMask mask) {
  return (LayerBit(c.layer()) & mask) != 0;
}

// Whether the circle swept over [0, max_t] can come within reach of a bounding circle.
bool SweepNear(Vec2 o, Vec2 d, float max_t, float radius, const WorldShape& w) {
  if (w.type == Shape::Type::kEmpty) return false;
  const Vec2 to = w.bound_center - o;
  const float t = std::clamp(Dot(to, d), 0.0f, max_t);
  const Vec2 gap = to - d * t;
  const float reach = radius + w.bound_radius;
  return gap.SqrLength() <= reach * reach;
}

// Keeps hits sorted by distance; a later collider goes after equal distances.
void InsertSorted(std::vector<CastHit>& hits, const CastHit& hit) {
  hits.push_back(hit);
  size_t i = hits.size() - 1;
  while (i > 0 && hits[i - 1].distance > hit.distance) {
    hits[i] = hits[i - 1];
    --i;
  }
  hits[i] = hit;
}

}  // namespace

Collider* PhysicsWorld::CreateCollider(const ColliderDef& def) {
  colliders_.push_back(std::unique_ptr<Collider>(new Collider(def, this)));
  enabled_dirty_ = true;
  return colliders_.back().get();
}

const std::vector<Collider*>& PhysicsWorld::EnabledColliders() {
  if (enabled_dirty_) {
    enabled_dirty_ = false;
    enabled_.clear();
    for (const auto& c : colliders_)
      if (c->enabled()) enabled_.push_back(c.get());
  }
  return enabled_;
}

void PhysicsWorld::DestroyCollider(Collider* collider) {
  if (collider == nullptr) return;
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [&](const std::unique_ptr<Collider>& c) { return c.get() == collider; });
  if (it != colliders_.end()) {
    colliders_.erase(it);
    enabled_dirty_ = true;
  }
}

int PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                LayerMask layer_mask, std::vector<CastHit>& out_hits) {
  out_hits.clear();
  if (!Finite(origin)) return 0;
  radius = SanitizeRadius(radius);
  const Vec2 d = UnitDirection(direction);
  float max_t = distance >= 0.0f ? distance : 0.0f;  // NaN fails the test too
  if (d.SqrLength() == 0.0f) max_t = 0.0f;
  const bool finite_length = std::isfinite(max_t) && max_t > 0.0f;

  for (Collider* enabled : EnabledColliders()) {
    Collider& c = *enabled;
    // Owners are asked whether they are active only when near (most colliders are not), and
    // before the layer is read, so that an owner may bring the layer up to date there.
    const WorldShape& w = c.world_shape();
    if (!SweepNear(origin, d, max_t, radius, w) || !c.IsActive() || !OnMask(c, layer_mask)) {
      continue;
    }
    Contact contact;
    if (!CastCircle(w, origin, radius, d, max_t, contact)) continue;
    CastHit hit;
    hit.collider = &c;
    hit.distance = contact.distance;
    hit.centroid = contact.distance > 0.0f ? origin + d * contact.distance : origin;
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.fraction = finite_length ? contact.distance / max_t : 0.0f;
    InsertSorted(out_hits, hit);
  }
  return static_cast<int>(out_hits.size());
}

int PhysicsWorld::LineCastAll(Vec2 start, Vec2 end, LayerMask layer_mask,
                              std::vector<CastHit>& out_hits) {
  if (!Finite(start) || !Finite(end)) {
    out_hits.clear();
    return 0;
  }
  const Vec2 delta = end - start;
  const int n = CircleCastAll(start, 0.0f, delta, delta.Length(), layer_mask, out_hits);
  // A line has no width: where it meets a collider it started in is its start.
  for (CastHit& hit : out_hits) {
    if (hit.distance > 0.0f) {
      hit.centroid = hit.point;
    } else {
      hit.point = start;
      hit.centroid = start;
    }
  }
  return n;
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask layer_mask) {
  if (!Finite(center)) return nullptr;
  radius = SanitizeRadius(radius);
  for (Collider* enabled : EnabledColliders()) {
    Collider& c = *enabled;
    const WorldShape& w = c.world_shape();
    if (!SweepNear(center, {}, 0.0f, radius, w) || !c.IsActive() || !OnMask(c, layer_mask)) {
      continue;
    }
    if (OverlapsCircle(w, center, radius)) return &c;
  }
  return nullptr;
}

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask layer_mask,
                                   std::vector<Collider*>& out_colliders) {
  out_colliders.clear();
  if (!Finite(center)) return 0;
  radius = SanitizeRadius(radius);
  for (Collider* enabled : EnabledColliders()) {
    Collider& c = *enabled;
    const WorldShape& w = c.world_shape();
    if (!SweepNear(center, {}, 0.0f, radius, w) || !c.IsActive() || !OnMask(c, layer_mask)) {
      continue;
    }
    if (OverlapsCircle(w, center, radius)) out_colliders.push_back(&c);
  }
  return static_cast<int>(out_colliders.size());
}

}  // namespace zv
