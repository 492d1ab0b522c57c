#pragma once
// Lays out the active children in cells (rows or columns, a line holds max_per_line cells),
// with the block placed by its pivot around the node. Reposition happens at start and
// whenever asked (reposition_now, or Reposition()).
#include "platform/engine/component.h"

namespace zv {

class Grid : public Component {
 public:
  bool horizontal = true;  // fill rows left to right (false: columns top to bottom)
  float cell_width = 200.0f;
  float cell_height = 200.0f;
  int max_per_line = 0;  // 0: one line
  Vec2 pivot{0.5f, 0.5f};
  bool hide_inactive = true;
  bool reposition_now = false;

  void Deserialize(FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;
  void Reposition();
};

}  // namespace zv
