/*
 * Places a node's children in rows or columns by their order, then shifts the whole block by the
 * pivot. Start does it once, and LateUpdate again when reposition_now is set; positions are
 * computed afresh, so repeating it does not add up.
 */
#include "platform/ui/grid.h"

#include <algorithm>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

void Grid::Deserialize(FieldReader& f) {
  std::string a;
  if (f.Read("arrangement", a)) horizontal = a != "vertical";
  f.Read("cell_width", cell_width);
  f.Read("cell_height", cell_height);
  f.Read("max_per_line", max_per_line);
  f.Read("pivot", pivot);
  f.Read("hide_inactive", hide_inactive);
}

void Grid::Start() {
  Reposition();
}

void Grid::LateUpdate() {
  if (reposition_now) Reposition();
}

void Grid::Reposition() {
  reposition_now = false;
  std::vector<Node*> cells;
  for (const auto& child : node()->children()) {
    if (child->is_destroying()) continue;
    if (hide_inactive && !child->active_self()) continue;
    cells.push_back(child.get());
  }
  if (cells.empty()) return;
  const int n = static_cast<int>(cells.size());
  const int per_line = max_per_line > 0 ? max_per_line : n;
  int cols = 0, rows = 0;
  // With 5 cells, 3 per line and 200 by 200 cells, the horizontal cell 4 gets column 1, row 1, so
  // (200, -200); the centred pivot then adds (-200, 100), giving (0, -100).
  for (int i = 0; i < n; ++i) {
    const int line = i / per_line, at = i % per_line;
    const int col = horizontal ? at : line;
    const int row = horizontal ? line : at;
    cols = std::max(cols, col + 1);
    rows = std::max(rows, row + 1);
    cells[i]->mutable_local_position().x = static_cast<float>(col) * cell_width;
    cells[i]->mutable_local_position().y = -static_cast<float>(row) * cell_height;
  }
  // Place the block of cell centres by the pivot (0,1 top-left … 0.5,0.5 centred).
  const float w = static_cast<float>(cols - 1) * cell_width;
  const float h = static_cast<float>(rows - 1) * cell_height;
  const float dx = -pivot.x * w, dy = (1.0f - pivot.y) * h;
  for (Node* cell : cells) {
    cell->mutable_local_position().x += dx;
    cell->mutable_local_position().y += dy;
  }
}

}  // namespace zv
