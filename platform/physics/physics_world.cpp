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
bool SweepNear(Vec2 o, Vec2 d, float max_t, float radius, Vec2 center, float bound_radius) {
  const Vec2 to = center - o;
  const float t = std::clamp(Dot(to, d), 0.0f, max_t);
  const Vec2 gap = to - d * t;
  const float reach = radius + bound_radius;
  return gap.SqrLength() <= reach * reach;
}

// The box a swept circle stays in, widened by far more than rounding can move an edge: a
// collider whose box lies outside it cannot be met.
Bounds SweepBox(Vec2 o, Vec2 d, float max_t, float radius) {
  const float ex = d.x == 0.0f ? o.x : o.x + d.x * max_t;
  const float ey = d.y == 0.0f ? o.y : o.y + d.y * max_t;
  const float reach = radius + 1e-5f * (std::fabs(o.x) + std::fabs(o.y) + radius) + 1e-6f;
  return {{std::min(o.x, ex) - reach, std::min(o.y, ey) - reach},
          {std::max(o.x, ex) + reach, std::max(o.y, ey) + reach}};
}

bool BoxesMeet(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// A box at least this many cells long on a side is too big for the cells: the grid is laid out
// without it.
constexpr float kLargeInCells = 4.0f;
// Such a box is still filed in the cells when it takes no more than this many of them.
constexpr int kLargeCellsAtMost = 2 * UniformGrid::kMaxCellsPerAxis;

}  // namespace

// Ties in distance go to the collider made first.
static bool HitBefore(const CastHit& a, const CastHit& b) {
  return a.distance < b.distance || (a.distance == b.distance &&
                                     a.collider->creation_serial() < b.collider->creation_serial());
}

// Keeps hits sorted by distance, then creation order.
static void InsertSorted(std::vector<CastHit>& hits, const CastHit& hit) {
  hits.push_back(hit);
  size_t i = hits.size() - 1;
  while (i > 0 && HitBefore(hit, hits[i - 1])) {
    hits[i] = hits[i - 1];
    --i;
  }
  hits[i] = hit;
}

Collider* PhysicsWorld::CreateCollider(const ColliderDef& def) {
  colliders_.push_back(std::unique_ptr<Collider>(new Collider(def, this)));
  colliders_.back()->serial_ = next_serial_++;
  // A collider is on the moved list at most once: room for all, so that a move never allocates.
  if (moved_.capacity() < colliders_.size()) moved_.reserve(colliders_.size() * 2);
  dirty_ |= kListsDirty;
  return colliders_.back().get();
}

void PhysicsWorld::DestroyCollider(Collider* collider) {
  if (collider == nullptr) return;
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [&](const std::unique_ptr<Collider>& c) { return c.get() == collider; });
  if (it != colliders_.end()) {
    Unfile(**it);
    if (collider->marked_) std::erase(moved_, collider);
    colliders_.erase(it);
    dirty_ |= kListsDirty;
  }
}

void PhysicsWorld::MarkMoved(Collider& c) {
  c.marked_ = true;
  moved_.push_back(&c);
  // Moved after this hold looked: the hold keeps the placement it saw, the one the collider
  // has, since an unmarked collider's placement is its owner's transform now.
  if (hold_depth_ > 0 && refreshed_hold_ == hold_number_ && c.listed_ && c.placed_valid_)
    c.placed_hold_ = hold_number_;
}

void PhysicsWorld::RefreshNow() {
  if ((dirty_ & kListsDirty) != 0) SyncEnabled();
  // Inside a hold the placements are read once, at its first query, and after a setter.
  const bool held = hold_depth_ > 0;
  dirty_ &= static_cast<uint8_t>(~kPlacementsDirty);
  if (!moved_.empty()) FollowMoved(held);
  if (!held || refreshed_hold_ != hold_number_) {
    // world_shape() for each collider whose owner does not tell its moves, inline, with the
    // owner asked only when its version moved.
    if (held) {
      for (Collider* c : polled_) {
        if (c->placed_hold_ != hold_number_ || !c->placed_valid_) {
          c->placed_hold_ = hold_number_;
          if (!c->FollowsStill()) c->Follow();
        }
        // Placed here or by an earlier reader of its shape.
        if (c->grid_version_ != c->place_version_) File(*c);
      }
      refreshed_hold_ = hold_number_;
    } else {
      for (Collider* c : polled_) {
        if (!c->FollowsStill()) c->Follow();
        if (c->grid_version_ != c->place_version_) File(*c);
      }
    }
  }
  if ((dirty_ & kGridDirty) != 0) RebuildGrid();
}

void PhysicsWorld::FollowMoved(bool held) {
  size_t kept = 0;
  for (Collider* c : moved_) {
    // What moved after this hold saw it is looked at again after the hold.
    const bool keep = held && c->placed_valid_ && c->placed_hold_ == hold_number_;
    if (keep) {
      moved_[kept++] = c;
    } else {
      c->marked_ = false;
      // One that is not listed is read again when it is.
      if (!c->listed_) continue;
      if (held) c->placed_hold_ = hold_number_;
      c->Follow();
    }
    // Placed here or by an earlier reader of its shape.
    if (c->listed_ && c->grid_version_ != c->place_version_) File(*c);
  }
  moved_.resize(kept);
}

void PhysicsWorld::SyncEnabled() {
  dirty_ &= static_cast<uint8_t>(~kListsDirty);
  enabled_.clear();
  polled_.clear();
  // A query gathers each collider at most once: room for all of them.
  if (near_.size() < colliders_.size()) near_.resize(colliders_.size());
  for (const auto& each : colliders_) {
    Collider& c = *each;
    c.listed_ = c.enabled();
    if (!c.listed_) {
      Unfile(c);
      continue;
    }
    enabled_.push_back(&c);
    if (c.owner() != nullptr && !c.tells_moves_) polled_.push_back(&c);
    if (!c.in_grid_) {
      c.world_shape();
      File(c);
    }
  }
}

void PhysicsWorld::File(Collider& c) {
  Unfile(c);
  c.grid_version_ = c.place_version_;
  const WorldShape& w = c.placed_;
  if (!c.placed_valid_ || w.type == Shape::Type::kEmpty) return;  // never met
  c.in_grid_ = true;
  const GridEntry entry{&c, w.bound_center, w.bound_radius, w.bounds};
  if (!grid_.built()) {
    // Until the grid is laid out, everything waits in the large list.
    c.large_ = true;
    large_.push_back(entry);
    dirty_ |= kGridDirty;
    return;
  }
  const Vec2 size = w.bounds.size();
  const float large = grid_.cell_size() * kLargeInCells;
  const CellRange range = grid_.CellsOf(w.bounds);
  if (size.x >= large || size.y >= large) {
    // Too big for the cells: the grid is laid out without it. One that reaches into the grid
    // along an edge (a wall beside the bricks) still takes few cells there, and queries away
    // from it need not try it. One wholly outside would crowd the edge cells every query
    // beyond that edge visits (a floor under the open rows): four comparisons are cheaper.
    if (!grid_.Meets(w.bounds) || range.count() > kLargeCellsAtMost) {
      c.large_ = true;
      large_.push_back(entry);
      return;
    }
  } else if (!grid_.Covers(w.bounds)) {
    dirty_ |= kGridDirty;  // filed at the edge until then
  }
  c.large_ = false;
  c.grid_range_ = range;
  grid_.Insert(range, entry);
}

void PhysicsWorld::Unfile(Collider& c) {
  if (!c.in_grid_) return;
  c.in_grid_ = false;
  if (c.large_) {
    auto it = std::find_if(large_.begin(), large_.end(),
                           [&](const GridEntry& e) { return e.collider == &c; });
    if (it != large_.end()) large_.erase(it);
  } else {
    grid_.Remove(c.grid_range_, &c);
  }
}

void PhysicsWorld::RebuildGrid() {
  dirty_ &= static_cast<uint8_t>(~kGridDirty);
  // Cells as wide as the typical collider (the median of the longer sides), over the boxes of
  // all but the large ones.
  scratch_.clear();
  for (Collider* c : enabled_) {
    if (!c->placed_valid_ || c->placed_.type == Shape::Type::kEmpty) continue;
    const Vec2 size = c->placed_.bounds.size();
    scratch_.push_back(std::max(size.x, size.y));
  }
  if (scratch_.empty()) {
    grid_.Reset({}, 0.0f);
    return;
  }
  const auto middle = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
  std::nth_element(scratch_.begin(), middle, scratch_.end());
  float cell = *middle;
  bool any = false;
  Bounds area;
  for (Collider* c : enabled_) {
    if (!c->placed_valid_ || c->placed_.type == Shape::Type::kEmpty) continue;
    const Bounds& b = c->placed_.bounds;
    const Vec2 size = b.size();
    if (cell > 0.0f && (size.x >= cell * kLargeInCells || size.y >= cell * kLargeInCells)) continue;
    area = any ? Bounds{{std::min(area.min.x, b.min.x), std::min(area.min.y, b.min.y)},
                        {std::max(area.max.x, b.max.x), std::max(area.max.y, b.max.y)}}
               : b;
    any = true;
  }
  if (!(cell > 0.0f)) cell = std::max(area.size().x, area.size().y) / 16.0f;
  if (!(cell > 0.0f)) cell = 1.0f;
  // A cell of room around the colliders, for a board that moves a row at a time.
  area.min = area.min - Vec2{cell, cell};
  area.max = area.max + Vec2{cell, cell};
  for (Collider* c : enabled_) c->in_grid_ = false;  // the cells and the list start empty
  large_.clear();
  grid_.Reset(area, cell);
  for (Collider* c : enabled_) File(*c);
  // What lies outside now stays at the edge until the next rebuild.
  dirty_ &= static_cast<uint8_t>(~kGridDirty);
}

inline std::span<Collider* const> PhysicsWorld::GatherNear(Vec2 origin, Vec2 d, float max_t,
                                                           float radius, const Bounds& sweep,
                                                           bool by_box) {
  size_t count = 0;
  if (++visit_stamp_ == 0) {  // wrapped: no collider may keep a stamp from before
    for (const auto& c : colliders_) c->visit_stamp_ = 0;
    visit_stamp_ = 1;
  }
  const uint32_t stamp = visit_stamp_;
  // The box first: four comparisons, and it turns away most of what the cells hold.
  auto near = [&](const GridEntry& e) {
    if (by_box && !BoxesMeet(sweep, e.bounds)) return;
    if (!SweepNear(origin, d, max_t, radius, e.bound_center, e.bound_radius)) return;
    Collider& c = *e.collider;
    if (c.visit_stamp_ == stamp) return;
    c.visit_stamp_ = stamp;
    near_[count++] = &c;
  };
  for (const GridEntry& e : large_) near(e);
  grid_.VisitSweep(sweep, origin, d, max_t, radius, near);
  return {near_.data(), count};
}

int PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                LayerMask layer_mask, std::vector<CastHit>& out_hits) {
  out_hits.clear();
  if (!Finite(origin)) return 0;
  radius = SanitizeRadius(radius);
  const Vec2 d = UnitDirection(direction);
  float max_t = distance >= 0.0f ? distance : 0.0f;  // NaN fails the test too
  if (d.SqrLength() == 0.0f) max_t = 0.0f;

  Refresh();
  const Bounds sweep = SweepBox(origin, d, max_t, radius);
  const std::span<Collider* const> near = GatherNear(origin, d, max_t, radius, sweep, true);
  if (near.empty()) return 0;  // most motion steps
  return CastNear(near, origin, radius, d, max_t, layer_mask, out_hits);
}

int PhysicsWorld::CastNear(std::span<Collider* const> near, Vec2 origin, float radius, Vec2 d,
                           float max_t, LayerMask layer_mask, std::vector<CastHit>& out_hits) {
  const bool finite_length = std::isfinite(max_t) && max_t > 0.0f;
  for (Collider* each : near) {
    Collider& c = *each;
    // Owners are asked whether they are active only when near (most colliders are not), and
    // before the layer is read, so that an owner may bring the layer up to date there.
    if (!c.IsActive() || !OnMask(c, layer_mask)) continue;
    Contact contact;
    if (!CastCircle(c.placed_, origin, radius, d, max_t, contact)) continue;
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
  Refresh();
  Collider* first = nullptr;
  for (Collider* c :
       GatherNear(center, {}, 0.0f, radius, SweepBox(center, {}, 0.0f, radius), false)) {
    if (first != nullptr && first->serial_ < c->serial_) continue;
    if (!c->IsActive() || !OnMask(*c, layer_mask)) continue;
    if (OverlapsCircle(c->placed_, center, radius)) first = c;
  }
  return first;
}

int PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask layer_mask,
                                   std::vector<Collider*>& out_colliders) {
  out_colliders.clear();
  if (!Finite(center)) return 0;
  radius = SanitizeRadius(radius);
  Refresh();
  for (Collider* c :
       GatherNear(center, {}, 0.0f, radius, SweepBox(center, {}, 0.0f, radius), false)) {
    if (!c->IsActive() || !OnMask(*c, layer_mask)) continue;
    if (OverlapsCircle(c->placed_, center, radius)) out_colliders.push_back(c);
  }
  std::sort(out_colliders.begin(), out_colliders.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  return static_cast<int>(out_colliders.size());
}

}  // namespace zv
