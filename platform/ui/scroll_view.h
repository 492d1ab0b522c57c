#pragma once
// A scrolling panel. The ScrollView sits on a node with a clipping UiRoot; dragging moves that
// node and shifts its clip offset the other way, so the clip region stays put on screen while
// the content slides under it. On release the content keeps its momentum and springs back
// inside the view when pulled past an end. SpringPanel is the spring move used for that and
// for programmed scrolls (to a target local position at a strength; 1000 or more jumps).
#include <functional>
#include <vector>

#include "platform/ui/button.h"

namespace zv {

class UiRoot;

enum class ScrollMovement { Horizontal, Vertical, Unrestricted };
enum class DragEffect { None, Momentum, MomentumAndSpring };

class SpringPanel : public Component {
 public:
  Vec3 target;
  float strength = 10.0f;
  std::vector<std::function<void()>> on_finished;

  int execution_order() const override { return 9000; }
  void Update() override;
  // Adds or reuses the spring on the panel node and starts it.
  static SpringPanel* Begin(Node* panel, Vec3 target, float strength);
  // The fraction of the way covered in `delta` seconds at `strength`.
  static float SpringLerp(float strength, float delta);
};

class ScrollView : public PressTarget {
 public:
  ScrollMovement movement = ScrollMovement::Vertical;
  DragEffect drag_effect = DragEffect::MomentumAndSpring;
  float momentum_amount = 35.0f;
  bool restrict_within_panel = true;
  bool disable_drag_if_fits = false;
  float drag_threshold = 8.0f;  // reference units before a drag starts (and stops a click)
  std::vector<std::function<void()>> on_drag_started;
  std::vector<std::function<void()>> on_drag_finished;
  std::vector<std::function<void()>> on_stopped_moving;

  void Deserialize(FieldReader& f) override;
  void LateUpdate() override;
  bool Contains(const UiRoot& root, Vec2 reference_point) const override;
  int area_depth() const override { return -1000; }
  int execution_order() const override { return 9000; }

  UiRoot* panel() const;
  // Held and moved past the threshold.
  bool is_dragging() const { return dragging_; }
  Vec2 momentum() const { return momentum_; }

  // Pointer input (the UI system calls these for presses anywhere inside the view).
  void Press(bool pressed);
  // A pointer move in reference units; true once it counts as a drag.
  bool Drag(Vec2 reference_delta);

  // A wheel turn: moves the content by `lines` rows at once, kept inside the view.
  void Scroll(float lines);
  // Moves the content by `delta` in the panel's parent units (clip offset follows).
  void MoveRelative(Vec2 delta);
  // Puts the content's top-left (or top, or left) at the view's.
  void ResetPosition();
  // Brings the content back inside the view: at once, or with a spring.
  bool RestrictWithinBounds(bool instant);
  // How far the panel must move so the content fills the view (0 when it does).
  Vec2 ConstrainOffset() const;
  // Content extent in the panel's local units: from every widget below it, or from a
  // wrapping list's full virtual length.
  bool ContentBounds(Vec2& min, Vec2& max) const;
  bool ShouldMove() const;

 private:
  Vec2 ToPanelUnits(Vec2 reference_delta) const;
  Vec2 Constrain(Vec2 d) const;
  bool held_ = false;
  bool dragging_ = false;
  Vec2 pending_;
  Vec2 momentum_;
  bool moving_ = false;
};

}  // namespace zv
