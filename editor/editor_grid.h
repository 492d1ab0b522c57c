#pragma once
// The editor's grid as plain data: rows 1 to m_heightcnt from the bottom, columns 1 to 11, and
// the counters and per-line hit points that the tools and the generator keep beside it. No
// screen is involved, so the generator runs without a window.
#include <string>
#include <vector>

#include "editor/change_save_hp.h"
#include "editor/editor_cell.h"

constexpr int kGridColumns = 11;

struct CellPos {
  int row = 0;
  int column = 0;
  bool operator==(const CellPos&) const = default;
};

class EditorGrid {
 public:
  explicit EditorGrid(int rows);

  int m_heightcnt() const { return rows_; }
  bool Contains(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= kGridColumns;
  }
  EditorCell& cell(int row, int column) { return cells_[Index(row, column)]; }
  const EditorCell& cell(int row, int column) const { return cells_[Index(row, column)]; }
  EditorCell& cell(CellPos p) { return cell(p.row, p.column); }

  // Adds rows at the top (new cells) or removes them from the top.
  void Resize(int rows);

  // Every cell: turn 0, height 60, piece and label hidden, piece code 1; sprites and labels
  // stay as they were, hidden.
  void ClearMap();
  // The same for the rows above row 10 only.
  void ClearMap2();
  // Clears the shown pieces of one row the same way.
  void DeleteLine(int row);
  // The two cells exchange piece, sprite, turn, size, label and piece code.
  void MoveBlock(CellPos a, CellPos b);

  // The +1 item counter and the two counter labels of the toolbar.
  int currnetpluscnt_num = 0;
  std::string currnetpluscnt = "0";
  std::string alllinecnt = "0";
  // The last line computation of the hit-point tuning; the redraws empty it.
  std::vector<ChangeSaveHP> m_LineHp;

 private:
  size_t Index(int row, int column) const {
    return static_cast<size_t>(row - 1) * kGridColumns + static_cast<size_t>(column - 1);
  }
  void Clear(EditorCell& c);

  int rows_ = 0;
  std::vector<EditorCell> cells_;
};
