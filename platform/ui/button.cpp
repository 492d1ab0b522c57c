/*
 * Decides where a node takes presses and passes press, click and drag on to handlers, with Button
 * adding a shrink and a tint. The area is an enabled PressCollider if the node has one, else its
 * widget. DeliverPress filters repeats and calls OnPressed, where Button notes the hold and wakes
 * Update; Update then eases the scale and rests once the button is released and back at full size.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace zv {

void PressCollider::Deserialize(FieldReader& f) {
  f.Read("width", width);
  f.Read("height", height);
  f.Read("center", center);
  f.Read("depth", depth);
}

Rect PressCollider::ReferenceRect(const UiRoot& root) const {
  // The centre follows the node's transform, while the size takes only its scale, made positive so
  // that a mirrored node still has a valid rectangle.
  const Vec2 c = root.ToReference(node()->TransformPoint(Vec3(center)));
  const Vec2 s = root.ReferenceScaleOf(*node());
  const float w = std::fabs(width * s.x), h = std::fabs(height * s.y);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

void PressTarget::Deserialize(FieldReader& f) {
  f.Read("disabled", disabled);
}

Widget* PressTarget::area() const {
  return node()->GetComponent<Widget>();
}

PressCollider* PressTarget::collider() const {
  auto* c = node()->GetComponent<PressCollider>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

bool PressTarget::Contains(const UiRoot& root, Vec2 p) const {
  if (const PressCollider* c = collider()) {
    const Rect r = c->ReferenceRect(root);
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
  }
  const Widget* w = area();
  return w != nullptr && w->Contains(root, p);
}

int PressTarget::area_depth() const {
  if (const PressCollider* c = collider()) return c->depth;
  const Widget* w = area();
  return w != nullptr ? w->depth : 0;
}

// Copies: a handler may add or clear handlers.
void PressTarget::DeliverPress(bool pressed) {
  // Only presses are refused while disabled. A release still gets through to reset pressed_ and
  // call OnPressed, though the handlers are not told.
  if (disabled && pressed) return;
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  OnPressed(pressed);
  if (disabled) return;
  auto handlers = on_press;
  for (auto& h : handlers) h(pressed);
}

void PressTarget::DeliverClick() {
  if (disabled) return;
  Ref<PressTarget> self(this);
  OnClicked();
  // OnClicked may destroy this target, and on_click with it.
  if (!self) return;
  auto handlers = on_click;
  for (auto& h : handlers) h();
}

void PressTarget::DeliverDrag(Vec2 delta) {
  if (disabled) return;
  auto handlers = on_drag;
  for (auto& h : handlers) h(delta);
}

void Button::Deserialize(FieldReader& f) {
  PressTarget::Deserialize(f);
  f.Read("pressed_scale", pressed_scale);
  f.Read("tint", tint);
  f.Read("normal_color", normal_color);
  f.Read("pressed_color", pressed_color);
  f.Read("disabled_color", disabled_color);
}

void Button::Awake() {
  base_scale_ = node()->local_scale();
  if (tint) ApplyTint();
}

void Button::SetEnabled(bool enabled) {
  disabled = !enabled;
  if (disabled) held_ = false;
  if (tint) ApplyTint();
}

void Button::OnPressed(bool pressed) {
  // Taken only at full size: a press during the ease back would otherwise store the shrunken scale
  // as the base, and the button would get smaller with each quick press.
  if (pressed && scale_factor_ == 1.0f) base_scale_ = node()->local_scale();
  held_ = pressed && !disabled;
  if (held_) WakeUpdate();
  if (tint) ApplyTint();
}

void Button::ApplyTint() {
  Widget* w = area();
  if (w == nullptr) return;
  const Color c = disabled ? disabled_color : held_ ? pressed_color : normal_color;
  // Alpha is left alone, so fades of the widget survive a tint.
  w->color.r = c.r;
  w->color.g = c.g;
  w->color.b = c.b;
}

void Button::Update() {
  // Released and at full size: nothing to do, whatever pressed_scale becomes, until a press.
  if (!held_ && scale_factor_ == 1.0f) {
    RestUpdate();
    return;
  }
  if (pressed_scale == 1.0f) return;
  const float goal = held_ ? pressed_scale : 1.0f;
  if (scale_factor_ == goal) return;
  // Eases over about a tenth of a second of real time, so it also works while paused.
  const float step =
      Engine::current().time().unscaled_delta * 10.0f * std::fabs(1.0f - pressed_scale);
  // With pressed_scale 0.94 and a frame of 1/60 s the step is 0.01, so six frames reach the goal.
  // min and max land exactly on it, which the equality tests above need.
  scale_factor_ = scale_factor_ < goal ? std::min(goal, scale_factor_ + step)
                                       : std::max(goal, scale_factor_ - step);
  node()->set_local_scale(base_scale_ * scale_factor_);
}

}  // namespace zv
