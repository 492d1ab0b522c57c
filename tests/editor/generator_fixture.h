#pragma once
// Small helpers for the generator tests: a parameter list made in code and cell queries.
#include <functional>

#include "editor/editor_grid.h"
#include "editor/map_xml.h"
#include "editor/stage_generator.h"

// Stage, LineCount, StartHpBonus, Blank, Default, Triangle, Item, BrickItem, DefaultHpBonus,
// DefaultFix, TriangleFix, Total (StartHp is not read by any step).
inline MapXML_Schema Record(int stage, int lines, int start_hp_bonus, int blank, int squares,
                            int triangle, int item, int brick_item, int bonus, int fix,
                            int triangle_fix, int total) {
  return MapXML_Schema(stage, lines, 50, start_hp_bonus, blank, squares, triangle, item, brick_item,
                       bonus, fix, triangle_fix, total);
}

inline int CountCells(const EditorGrid& grid, const std::function<bool(const EditorCell&)>& pred,
                      int first_row = 1, int last_row = -1) {
  if (last_row < 0) last_row = grid.m_heightcnt();
  int n = 0;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) n += pred(grid.cell(row, column));
  }
  return n;
}

inline bool Shown(const EditorCell& c) {
  return c.piece_shown;
}
inline std::function<bool(const EditorCell&)> ShownCode(int code) {
  return [code](const EditorCell& c) { return c.piece_shown && c.BlockType == code; };
}

inline EditorCell Square(int label = 80) {
  EditorCell c;
  c.piece_shown = true;
  c.label_shown = true;
  c.sprite = PieceSprite::brick_1;
  c.BlockType = piece::kSquare;
  c.label = label;
  return c;
}

inline EditorCell Piece(int code, PieceSprite sprite, int turn = 0) {
  EditorCell c = Square();
  c.BlockType = code;
  c.sprite = sprite;
  c.turn = turn;
  return c;
}

// Fills rows 1 to `rows` with squares.
inline void FillSquares(EditorGrid& grid, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) grid.cell(row, column) = Square();
  }
}
