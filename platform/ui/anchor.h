#pragma once
// Keeps a widget's edges at a target's edges: each side follows a point between the target's
// two edges on that axis (relative 0 = left/bottom, 1 = right/top) plus an absolute offset in
// the widget's units. Both sides of an axis anchored: the widget stretches; one side: it
// moves and keeps its size. The target is a node path under the UI root (its widget, or its
// clip region), or the whole reference screen when empty.
#include <string>

#include "platform/engine/component.h"
#include "platform/render/renderer.h"

namespace zv {

struct AnchorSide {
  bool enabled = false;
  std::string target;
  float relative = 0.0f;
  float absolute = 0.0f;
};

class WidgetAnchor : public Component {
 public:
  AnchorSide left, right, bottom, top;

  int execution_order() const override { return 9900; }
  void Deserialize(FieldReader& f) override;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();

 private:
  bool TargetRect(const std::string& path, Rect& out) const;
};

}  // namespace zv
