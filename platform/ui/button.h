#pragma once
// Presses on a widget's rectangle: press, release and click (a release over the same widget
// that took the press). A disabled button ignores them.
#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class Widget;

class PressTarget : public Component {
 public:
  bool disabled = false;
  std::vector<std::function<void()>> on_click;
  std::vector<std::function<void(bool pressed)>> on_press;
  std::vector<std::function<void(Vec2 delta)>> on_drag;

  void Deserialize(FieldReader& f) override;
  // The rectangle that takes presses: the node's own widget.
  Widget* area() const;

  void DeliverPress(bool pressed);
  void DeliverClick();
  void DeliverDrag(Vec2 delta);
};

class Button : public PressTarget {};

}  // namespace zv
