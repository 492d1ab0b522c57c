/*
 * Keeps the cells in one vector, row after row from the bottom, so Resize changes the top without
 * moving lower rows. Clearing hides a piece but keeps its sprite and label, which
 * ReSetCurrentScreen relies on.
 */
#include "editor/editor_grid.h"

#include <algorithm>
#include <utility>

EditorGrid::EditorGrid(int rows) {
  Resize(rows);
}

void EditorGrid::Resize(int rows) {
  // A negative count would become a huge size in the cast below.
  rows_ = std::max(rows, 0);
  cells_.resize(static_cast<size_t>(rows_) * kGridColumns);
}

void EditorGrid::Clear(EditorCell& c) {
  c.turn = 0;
  c.height = kBlockSize;
  c.raise = 0;
  c.piece_shown = false;
  c.label_shown = false;
  c.BlockType = piece::kEmpty;
}

void EditorGrid::ClearMap() {
  for (EditorCell& c : cells_) Clear(c);
}

void EditorGrid::ClearMap2() {
  for (int row = 11; row <= rows_; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) Clear(cell(row, column));
  }
}

void EditorGrid::DeleteLine(int row) {
  if (row < 1 || row > rows_) return;
  for (int column = 1; column <= kGridColumns; ++column) {
    EditorCell& c = cell(row, column);
    // Hidden cells keep their piece code, even kNew.
    if (c.piece_shown) Clear(c);
  }
}

void EditorGrid::MoveBlock(CellPos a, CellPos b) {
  if (!Contains(a.row, a.column) || !Contains(b.row, b.column)) return;
  std::swap(cell(a), cell(b));
  cell(a).raise = cell(b).raise = 0;  // both pieces sit centred in their new cells
}
