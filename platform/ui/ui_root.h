#pragma once
// The root of a drawn tree (a panel in its own right): widgets below it draw in its order.
// Panels draw by `depth`, then widgets by their own depth, then in tree order.
// `units_to_ui` maps the root's local units to reference units (1 for UI trees; the play
// board uses world units and a larger factor).
#include "platform/engine/component.h"

namespace zv {

class UiRoot : public Component {
 public:
  int depth = 0;
  float units_to_ui = 1.0f;
  bool clip = false;  // clip children to clip_size around the root
  Vec2 clip_size{720, 1280};

  void Deserialize(FieldReader& f) override;
  // World point → reference units, in the root's own frame.
  Vec2 ToReference(Vec3 world) const;
};

}  // namespace zv
