#pragma once
// Presses on a widget's rectangle (or on a PressCollider's): press, release and click (a
// release over the same target that took the press). A disabled target ignores them.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_kinds.h"

namespace zv {

class UiRoot;
class Widget;

// The rectangle that takes presses on a node that draws nothing, or a larger one than its
// widget (a board, a small icon with a generous touch area).
class PressCollider : public Component {
 public:
  float width = 100.0f;
  float height = 100.0f;
  Vec2 center;  // offset in the node's units
  int depth = 0;

  void Deserialize(FieldReader& f) override;
  Rect ReferenceRect(const UiRoot& root) const;
};

class PressTarget : public Component {
 public:
  static constexpr uint32_t kKind = kPressTargetKind;
  using KindClass = PressTarget;
  PressTarget() { add_kind_bits(kKind); }
  bool disabled = false;
  std::vector<std::function<void()>> on_click;
  std::vector<std::function<void(bool pressed)>> on_press;
  std::vector<std::function<void(Vec2 delta)>> on_drag;

  void Deserialize(FieldReader& f) override;
  // The rectangle that takes presses: the node's PressCollider, else its widget.
  Widget* area() const;
  PressCollider* collider() const;
  virtual bool Contains(const UiRoot& root, Vec2 reference_point) const;
  virtual int area_depth() const;
  bool pressed() const { return pressed_; }

  void DeliverPress(bool pressed);
  void DeliverClick();
  void DeliverDrag(Vec2 delta);

 protected:
  virtual void OnPressed(bool /*pressed*/) {}
  virtual void OnClicked() {}

 private:
  bool pressed_ = false;
};

// A press target with feedback: it can shrink while held and take other colours while held
// or disabled. Colours are applied to the target widget only when `tint` is set, so code that
// fades the widget itself keeps control of it.
class Button : public PressTarget {
 public:
  float pressed_scale = 1.0f;  // 0.94: shrinks a little while held
  bool tint = false;
  Color normal_color;
  Color pressed_color{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabled_color{0.55f, 0.55f, 0.55f, 1.0f};

  void Deserialize(FieldReader& f) override;
  void Awake() override;
  void Update() override;

  bool is_enabled() const { return !disabled; }
  void SetEnabled(bool enabled);

 protected:
  void OnPressed(bool pressed) override;

 private:
  void ApplyTint();
  Vec3 base_scale_{1, 1, 1};
  float scale_factor_ = 1.0f;
  bool held_ = false;
};

}  // namespace zv
