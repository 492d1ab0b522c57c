/*
 * Places and sizes a widget by tying its sides to the screen or to other nodes. Deserialize fills
 * the four sides from JSON; Apply asks TargetRect for each enabled side's rectangle, converts it
 * to the parent's units and rewrites the widget's size and position. Targets are looked up by path
 * at each Apply, and a side whose target is not found counts as free.
 */
#include "platform/ui/anchor.h"

#include <spdlog/spdlog.h>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace zv {

namespace {
// {"target": "path", "relative": 0, "absolute": 20}, or just a number: an offset from the
// screen edge on that side.
void ReadSide(FieldReader& f, const char* key, AnchorSide& side, float edge) {
  const Json* j = f.Raw(key);
  if (j == nullptr) return;
  side.enabled = true;
  // The default is the side's own edge, so "right": -20 means 20 units inward from the right edge,
  // and "left": 20 the same from the left.
  side.relative = edge;
  if (j->is_number()) {
    side.absolute = j->get<float>();
  } else if (j->is_object()) {
    side.target = j->value("target", std::string());
    side.relative = j->value("relative", edge);
    side.absolute = j->value("absolute", 0.0f);
  } else {
    spdlog::error("{}: anchor \"{}\" must be a number or an object", f.context(), key);
    side.enabled = false;
  }
}
}  // namespace

void WidgetAnchor::Deserialize(FieldReader& f) {
  ReadSide(f, "left", left, 0.0f);
  ReadSide(f, "right", right, 1.0f);
  ReadSide(f, "bottom", bottom, 0.0f);
  ReadSide(f, "top", top, 1.0f);
}

// An empty path is the whole reference screen, centred on the origin. Otherwise a widget's
// rectangle comes first, then a root's clip rectangle, then the bare position.
bool WidgetAnchor::TargetRect(const std::string& path, Rect& out) const {
  const UiRoot* root = node()->GetComponentInParent<UiRoot>();
  if (root == nullptr) return false;
  if (path.empty()) {
    const float w = Renderer::kReferenceWidth, h = Renderer::kReferenceHeight;
    out = {-w / 2, -h / 2, w, h};
    return true;
  }
  const Node* target = root->top_root().node()->Find(path);
  if (target == nullptr) return false;
  if (const auto* w = target->GetComponent<Widget>()) {
    const UiRoot* their = target->GetComponentInParent<UiRoot>();
    out = w->ReferenceRect(their != nullptr ? *their : *root);
    return true;
  }
  if (const auto* r = target->GetComponent<UiRoot>(); r != nullptr && r->ClipRect(out)) return true;
  const Vec2 p = root->ToReference(target->position());
  // With no size, `relative` has no effect and only `absolute` shifts the side.
  out = {p.x, p.y, 0, 0};
  return true;
}

void WidgetAnchor::Apply() {
  auto* widget = node()->GetComponent<Widget>();
  const UiRoot* root = node()->GetComponentInParent<UiRoot>();
  if (widget == nullptr || root == nullptr) return;
  // Reference point → the widget's parent units.
  auto to_local = [&](Vec2 ref) {
    const Vec3 world = root->ToWorld(ref);
    const Node* parent = node()->parent();
    return parent != nullptr ? parent->InverseTransformPoint(world) : world;
  };
  auto edge = [&](const AnchorSide& side, bool horizontal, float& out) {
    if (!side.enabled) return false;
    Rect r;
    if (!TargetRect(side.target, r)) return false;
    const Vec2 a = horizontal ? Vec2{r.x, 0} : Vec2{0, r.y};
    const Vec2 b = horizontal ? Vec2{r.x + r.w, 0} : Vec2{0, r.y + r.h};
    const Vec3 la = to_local(a), lb = to_local(b);
    const float lo = horizontal ? la.x : la.y, hi = horizontal ? lb.x : lb.y;
    // For edges at -100 and 100, relative 0.5 and absolute 20 give 20. `absolute` is added after
    // the conversion, so it is in parent units.
    out = lo + (hi - lo) * side.relative + side.absolute;
    return true;
  };
  const Vec3 p = node()->local_position();
  float l = p.x - widget->pivot.x * widget->width, r = l + widget->width;
  float b = p.y - widget->pivot.y * widget->height, t = b + widget->height;
  float v = 0;
  const bool hl = edge(left, true, v);
  if (hl) l = v;
  const bool hr = edge(right, true, v);
  if (hr) r = v;
  const bool vb = edge(bottom, false, v);
  if (vb) b = v;
  const bool vt = edge(top, false, v);
  if (vt) t = v;
  // One anchored side moves the widget at its old size; two stretch it. At width 100, left at 50
  // puts right at 150, but with right anchored at 250 the width becomes 200.
  if (hl && !hr) r = l + widget->width;
  if (hr && !hl) l = r - widget->width;
  if (vb && !vt) t = b + widget->height;
  if (vt && !vb) b = t - widget->height;
  // Sides that cross give size 0, not a negative one.
  widget->width = std::max(0.0f, r - l);
  widget->height = std::max(0.0f, t - b);
  // The position is the pivot's: left 50, width 200 and pivot 0.5 give x 150.
  node()->mutable_local_position().x = l + widget->pivot.x * widget->width;
  node()->mutable_local_position().y = b + widget->pivot.y * widget->height;
}

}  // namespace zv
