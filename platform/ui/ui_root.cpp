/*
 * Places a panel in the reference frame of its outermost root and works out its clip, alpha and
 * rank among panels. Conversions go through top_root, so nested roots share one frame and their
 * rectangles can be compared directly. Clip and alpha are gathered up the chain of parent_root,
 * which passes over disabled roots; these therefore neither clip nor fade what is below them.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

void UiRoot::Deserialize(FieldReader& f) {
  f.Read("depth", depth);
  f.Read("use_sorting_order", use_sorting_order);
  f.Read("sorting_order", sorting_order);
  f.Read("units_to_ui", units_to_ui);
  f.Read("alpha", alpha);
  f.Read("clip", clip);
  f.Read("clip_center", clip_center);
  f.Read("clip_size", clip_size);
  f.Read("clip_offset", clip_offset);
}

UiRoot* UiRoot::parent_root() const {
  for (Node* n = node()->parent(); n != nullptr; n = n->parent()) {
    if (auto* r = FindUi<UiRoot>(*n); r != nullptr && r->enabled()) return r;
  }
  return nullptr;
}

const UiRoot& UiRoot::top_root() const {
  const UiRoot* top = this;
  while (const UiRoot* up = top->parent_root()) top = up;
  return *top;
}

Vec2 UiRoot::ToReference(Vec3 world) const {
  const UiRoot& top = top_root();
  const Vec3 local = top.node()->InverseTransformPoint(world);
  return Vec2{local.x, local.y} * top.units_to_ui;
}

Vec3 UiRoot::ToWorld(Vec2 reference) const {
  const UiRoot& top = top_root();
  // A factor of 0 has no inverse; every point then lands on the top root's origin instead of at
  // infinity.
  const float k = top.units_to_ui != 0.0f ? 1.0f / top.units_to_ui : 0.0f;
  return top.node()->TransformPoint(Vec3{reference.x * k, reference.y * k, 0.0f});
}

// Dividing by the top root's scale takes out its own transform: a node at scale 1 under a root at
// 0.5 counts as 2 times units_to_ui.
Vec2 UiRoot::ReferenceScaleOf(const Node& n) const {
  const UiRoot& top = top_root();
  const Vec2 mine = n.lossy_scale();
  const Vec2 theirs = top.node()->lossy_scale();
  const float sx = theirs.x != 0.0f ? mine.x / theirs.x : 0.0f;
  const float sy = theirs.y != 0.0f ? mine.y / theirs.y : 0.0f;
  return {sx * top.units_to_ui, sy * top.units_to_ui};
}

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet give a size of 0, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// `out` is left untouched when the result is false, so callers must check it first.
bool UiRoot::ClipRect(Rect& out) const {
  bool any = false;
  if (const UiRoot* up = parent_root()) any = up->ClipRect(out);
  if (!clip) return any;
  const Vec2 c = ToReference(node()->TransformPoint(Vec3(view_center())));
  const Vec2 s = ReferenceScaleOf(*node());
  // A mirrored node has a negative scale, so the size is made positive. A clip 400 wide at factor
  // 0.5 centred on x 100 covers 0 to 200.
  const float w = std::fabs(clip_size.x * s.x), h = std::fabs(clip_size.y * s.y);
  const Rect mine{c.x - w / 2, c.y - h / 2, w, h};
  out = any ? Intersect(out, mine) : mine;
  return true;
}

bool UiRoot::ClipContains(Vec2 p) const {
  Rect r;
  if (!ClipRect(r)) return true;
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

Vec2 UiRoot::view_size() const {
  if (clip) return clip_size;
  const float k = units_to_ui != 0.0f ? 1.0f / units_to_ui : 0.0f;
  return {Renderer::kReferenceWidth * k, Renderer::kReferenceHeight * k};
}

float UiRoot::FinalAlpha() const {
  float a = alpha;
  for (const UiRoot* up = parent_root(); up != nullptr; up = up->parent_root()) a *= up->alpha;
  return a;
}

// Equal panels come before each other in neither direction, so a stable sort keeps them in tree
// order.
bool UiRoot::DrawsBefore(const UiRoot& o) const {
  if (use_sorting_order != o.use_sorting_order) return !use_sorting_order;
  if (use_sorting_order && sorting_order != o.sorting_order) return sorting_order < o.sorting_order;
  return depth < o.depth;
}

}  // namespace zv
