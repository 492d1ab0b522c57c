/*
 * Slides the content of a clipped panel by drags, scroll steps, momentum and springs. A move
 * shifts the node's local position and takes the same amount off the UiRoot's clip_offset, so the
 * visible window stays in place; MoveRelative and SpringPanel both keep that pair in step. Press
 * starts and ends a hold, Drag moves the content and builds momentum_ during it, and LateUpdate
 * spends the momentum after release. ConstrainOffset measures the gap between content and view
 * edges, and RestrictWithinBounds closes it at once or through a SpringPanel.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "platform/ui/wrap_list.h"

namespace zv {

namespace {

// Velocity decays; returns the distance covered meanwhile.
Vec2 SpringDampen(Vec2& velocity, float strength, float delta) {
  if (delta > 1.0f) delta = 1.0f;
  // The share of velocity kept per millisecond: strength 9 keeps 0.991, so 16 ms leave about 0.865
  // of it. The strength must lie strictly between 0 and 1000, because the logarithm below needs a
  // value between 0 and 1.
  const float dampening = 1.0f - strength * 0.001f;
  const int ms = static_cast<int>(std::lround(delta * 1000.0f));
  const float total = std::pow(dampening, static_cast<float>(ms));
  // This is the exact sum of the decaying velocity over the step, not velocity times time, so the
  // distance hardly depends on the frame rate.
  const Vec2 covered = velocity * ((total - 1.0f) / std::log(dampening));
  velocity = velocity * total;
  return covered * 0.06f;
}

// Unscaled time keeps scrolling at its normal pace while game time is slowed or paused.
float Dt() {
  return Engine::current().time().unscaled_delta;
}

}  // namespace

// Returns the share of the remaining distance to cover in this step. Strength 13 over 16 ms gives
// 1 - 0.987^16, about 0.19; two such steps leave the same rest as one of 32 ms.
float SpringPanel::SpringLerp(float strength, float delta) {
  if (delta > 1.0f) delta = 1.0f;
  const int ms = static_cast<int>(std::lround(delta * 1000.0f));
  const float k = std::clamp(0.001f * strength, 0.0f, 1.0f);
  return 1.0f - std::pow(1.0f - k, static_cast<float>(ms));
}

// Reuses the panel's spring if it has one, so a new move replaces the running one. Handlers of the
// replaced move are dropped without being called, and new ones must be added after this returns.
SpringPanel* SpringPanel::Begin(Node* panel, Vec3 target, float strength) {
  if (panel == nullptr) return nullptr;
  auto* spring = panel->GetComponent<SpringPanel>();
  if (spring == nullptr) spring = panel->AddComponent<SpringPanel>();
  spring->target = target;
  spring->strength = strength;
  spring->on_finished.clear();
  spring->set_enabled(true);
  return spring;
}

void SpringPanel::Update() {
  const Vec3 before = node()->local_position();
  const float t = SpringLerp(strength, Dt());
  Vec3 after = before + (target - before) * t;
  const Vec3 rest = target - after;
  // The comparison is on the squared distance, so the spring ends within 0.1 units. It then snaps
  // to the target, which the interpolation alone would only approach.
  const bool done = rest.x * rest.x + rest.y * rest.y + rest.z * rest.z < 0.01f;
  if (done) after = target;
  node()->set_local_position(after);
  if (auto* root = node()->GetComponent<UiRoot>()) {
    root->clip_offset -= Vec2{after.x - before.x, after.y - before.y};
  }
  if (done) {
    // Disabled before the handlers run, so that one of them can start a new move with Begin. The
    // copy is needed because Begin clears on_finished.
    set_enabled(false);
    auto handlers = on_finished;
    for (auto& h : handlers) h();
  }
}

void ScrollView::Deserialize(FieldReader& f) {
  PressTarget::Deserialize(f);
  std::string s;
  if (f.Read("movement", s))
    movement = s == "horizontal"     ? ScrollMovement::Horizontal
               : s == "unrestricted" ? ScrollMovement::Unrestricted
                                     : ScrollMovement::Vertical;
  if (f.Read("drag_effect", s))
    drag_effect = s == "none"       ? DragEffect::None
                  : s == "momentum" ? DragEffect::Momentum
                                    : DragEffect::MomentumAndSpring;
  f.Read("momentum_amount", momentum_amount);
  f.Read("restrict_within_panel", restrict_within_panel);
  f.Read("disable_drag_if_fits", disable_drag_if_fits);
  f.Read("drag_threshold", drag_threshold);
}

bool ScrollView::Contains(const UiRoot& root, Vec2 p) const {
  // The whole view takes presses, below whatever its rows put there.
  const UiRoot* mine = panel();
  if (mine == nullptr || !mine->clip) return PressTarget::Contains(root, p);
  return mine->ClipContains(p);
}

UiRoot* ScrollView::panel() const {
  return node()->GetComponent<UiRoot>();
}

// The node's position is in its parent's units, so the parent's scale divides the delta: 10
// reference units at scale 2 become 5. An axis with zero scale gives no movement.
Vec2 ScrollView::ToPanelUnits(Vec2 d) const {
  const UiRoot* root = panel();
  if (root == nullptr) return d;
  const Node* parent = node()->parent();
  const Vec2 s = parent != nullptr ? root->ReferenceScaleOf(*parent)
                                   : Vec2{root->units_to_ui, root->units_to_ui};
  return {s.x != 0.0f ? d.x / s.x : 0.0f, s.y != 0.0f ? d.y / s.y : 0.0f};
}

Vec2 ScrollView::Constrain(Vec2 d) const {
  if (movement == ScrollMovement::Horizontal) d.y = 0.0f;
  if (movement == ScrollMovement::Vertical) d.x = 0.0f;
  return d;
}

void ScrollView::MoveRelative(Vec2 delta) {
  node()->mutable_local_position().x += delta.x;
  node()->mutable_local_position().y += delta.y;
  if (UiRoot* root = panel()) root->clip_offset -= delta;
}

// Measures the content in this node's own space. False means there is nothing to measure or a list
// is endless; min and max must not be used then.
bool ScrollView::ContentBounds(Vec2& min, Vec2& max) const {
  bool any = false;
  auto add = [&](Vec3 world) {
    const Vec3 p = node()->InverseTransformPoint(world);
    if (!any) {
      min = max = {p.x, p.y};
      any = true;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  };
  std::vector<WrapList*> lists;
  node()->GetComponentsInChildren(lists);
  for (WrapList* list : lists) {
    Vec2 a, b;
    if (!list->is_active_and_enabled()) continue;
    if (!list->VirtualBounds(a, b)) return false;  // a list without end has no bounds
    add(list->node()->TransformPoint(Vec3(a)));
    add(list->node()->TransformPoint(Vec3(b)));
  }
  std::vector<Widget*> widgets;
  node()->GetComponentsInChildren(widgets);
  for (Widget* w : widgets) {
    // The view is a widget on this same node and must not count as its own content.
    if (w->node() == node() || !w->enabled()) continue;
    bool in_list = false;
    // Rows are left out because the list's virtual bounds stand for them. The search also covers
    // lists skipped above, so rows of a disabled list add nothing.
    for (WrapList* list : lists) {
      for (const Node* n = w->node(); n != nullptr && !in_list; n = n->parent())
        in_list = n == list->node();
    }
    if (in_list) continue;
    add(w->node()->TransformPoint(Vec3(w->local_min())));
    add(w->node()->TransformPoint(Vec3(w->local_max())));
  }
  return any;
}

// Returns the move that brings the content back to the view, or zero if it has no bounds. For a
// view from -100 to 100 and content from -250 to 50 in y, the top gap gives d.y = 50. Content
// smaller than the view is held at the top or left edge.
Vec2 ScrollView::ConstrainOffset() const {
  const UiRoot* root = panel();
  Vec2 cmin, cmax;
  if (root == nullptr || !ContentBounds(cmin, cmax)) return {};
  const Vec2 c = root->view_center();
  const Vec2 s = root->view_size();
  const Vec2 vmin = c - s * 0.5f, vmax = c + s * 0.5f;
  Vec2 d;
  if (movement != ScrollMovement::Vertical) {
    if (cmax.x - cmin.x >= s.x) {
      if (vmin.x < cmin.x)
        d.x = vmin.x - cmin.x;
      else if (vmax.x > cmax.x)
        d.x = vmax.x - cmax.x;
    } else {
      d.x = vmin.x - cmin.x;
    }
  }
  if (movement != ScrollMovement::Horizontal) {
    if (cmax.y - cmin.y >= s.y) {
      if (vmax.y > cmax.y)
        d.y = vmax.y - cmax.y;
      else if (vmin.y < cmin.y)
        d.y = vmin.y - cmin.y;
    } else {
      d.y = vmax.y - cmax.y;
    }
  }
  return d;
}

// Content without bounds, such as an endless list, stays movable.
bool ScrollView::ShouldMove() const {
  if (!disable_drag_if_fits) return true;
  const UiRoot* root = panel();
  Vec2 cmin, cmax;
  if (root == nullptr || !ContentBounds(cmin, cmax)) return true;
  const Vec2 s = root->view_size();
  if (movement == ScrollMovement::Horizontal) return cmax.x - cmin.x > s.x;
  if (movement == ScrollMovement::Vertical) return cmax.y - cmin.y > s.y;
  return cmax.x - cmin.x > s.x || cmax.y - cmin.y > s.y;
}

// The limit is on the squared length, so gaps up to about 0.32 units are ignored. True means a gap
// was found; with a spring, the content is still on its way when this returns.
bool ScrollView::RestrictWithinBounds(bool instant) {
  const Vec2 d = ConstrainOffset();
  if (d.SqrLength() <= 0.1f) return false;
  if (!instant && drag_effect == DragEffect::MomentumAndSpring) {
    const Vec3 p = node()->local_position();
    SpringPanel::Begin(node(), {p.x + d.x, p.y + d.y, p.z}, 13.0f);
  } else {
    MoveRelative(d);
    momentum_ = {};
  }
  return true;
}

void ScrollView::ResetPosition() {
  const UiRoot* root = panel();
  Vec2 cmin, cmax;
  if (root == nullptr || !ContentBounds(cmin, cmax)) return;
  // A running spring would pull the content back to its old target after the reset.
  if (auto* spring = node()->GetComponent<SpringPanel>()) spring->set_enabled(false);
  const Vec2 c = root->view_center();
  const Vec2 s = root->view_size();
  Vec2 d;
  if (movement != ScrollMovement::Vertical) d.x = (c.x - s.x / 2) - cmin.x;
  if (movement != ScrollMovement::Horizontal) d.y = (c.y + s.y / 2) - cmax.y;
  MoveRelative(d);
  momentum_ = {};
}

void ScrollView::Press(bool pressed) {
  if (pressed) {
    held_ = true;
    dragging_ = false;
    pending_ = {};
    // Pressing catches moving content: both momentum and spring stop under the finger.
    momentum_ = {};
    if (auto* spring = node()->GetComponent<SpringPanel>()) spring->set_enabled(false);
    return;
  }
  if (!held_) return;
  held_ = false;
  const bool was_dragging = dragging_;
  dragging_ = false;
  if (was_dragging) {
    auto handlers = on_drag_finished;
    for (auto& h : handlers) h();
  }
  if (restrict_within_panel && panel() != nullptr && panel()->clip)
    RestrictWithinBounds(drag_effect == DragEffect::None);
  if (drag_effect == DragEffect::None) momentum_ = {};
}

// Returns false while the drag has not moved the content, including the stretch below the
// threshold, which is measured in reference units along the allowed axes.
bool ScrollView::Drag(Vec2 reference_delta) {
  if (!held_ || disabled || !ShouldMove()) return false;
  if (!dragging_) {
    pending_ += reference_delta;
    const Vec2 along = Constrain(pending_);
    if (along.Length() < drag_threshold) return false;
    dragging_ = true;
    // The whole collected distance is applied, so the content catches up with the pointer: with a
    // threshold of 10, two deltas of 6 move nothing first and then 12.
    reference_delta = along;
    auto handlers = on_drag_started;
    for (auto& h : handlers) h();
  }
  Vec2 offset = Constrain(ToPanelUnits(reference_delta));
  if (restrict_within_panel && drag_effect == DragEffect::MomentumAndSpring &&
      ConstrainOffset().Length() > 1.0f) {
    offset *= 0.5f;  // resist pulling past an end
    momentum_ *= 0.5f;
  }
  if (drag_effect != DragEffect::None) {
    // Each drag adds 0.67 of its scaled offset: an offset of 10 with momentum_amount 50 adds 10 *
    // 0.5 * 0.67 = 3.35.
    const Vec2 goal = momentum_ + offset * (0.01f * momentum_amount);
    momentum_ = momentum_ + (goal - momentum_) * 0.67f;
  }
  MoveRelative(offset);
  // Only MomentumAndSpring may be pulled past an end during a drag; the other effects are put back
  // at once.
  if (restrict_within_panel && drag_effect != DragEffect::MomentumAndSpring && panel() != nullptr &&
      panel()->clip)
    RestrictWithinBounds(true);
  return true;
}

void ScrollView::Scroll(float lines) {
  constexpr float kReferenceUnitsPerLine = 60.0f;
  if (disabled || held_ || !ShouldMove()) return;
  // Turning away from the user shows what lies above (or, across, to the left).
  const float d = lines * kReferenceUnitsPerLine;
  // Up is positive, so one line in a vertical view moves the content 60 reference units down.
  const Vec2 along = movement == ScrollMovement::Horizontal ? Vec2{d, 0.0f} : Vec2{0.0f, -d};
  MoveRelative(Constrain(ToPanelUnits(along)));
  momentum_ = {};
  if (restrict_within_panel) RestrictWithinBounds(true);
}

void ScrollView::LateUpdate() {
  const float dt = Dt();
  if (held_) {
    SpringDampen(momentum_, 9.0f, dt);  // holding still kills the momentum
    return;
  }
  if (drag_effect == DragEffect::None) return;
  if (momentum_.SqrLength() > 0.0001f * 0.0001f) {
    moving_ = true;
    const Vec2 offset = SpringDampen(momentum_, 9.0f, dt);
    // Momentum was built from panel units, so it is not converted again.
    MoveRelative(Constrain(offset));
    if (restrict_within_panel && panel() != nullptr && panel()->clip) RestrictWithinBounds(false);
    if (momentum_.Length() < 0.0001f) momentum_ = {};
    return;
  }
  // Reached once the momentum is spent. A spring may still be bringing the content back, so
  // on_stopped_moving waits for it and then fires once per movement.
  if (moving_) {
    auto* spring = node()->GetComponent<SpringPanel>();
    if (spring != nullptr && spring->enabled()) return;
    moving_ = false;
    auto handlers = on_stopped_moving;
    for (auto& h : handlers) h();
  }
}

}  // namespace zv
