#pragma once
// The one-step undo store: two snapshot slots, the next snapshot overwriting the older.
#include "editor/grid_snapshot.h"

class TempSaveMap {
 public:
  void SetUndoData(GridSnapshot table) {
    (undocount == 0 ? undodatadic : undodatadic2) = std::move(table);
    undocount = 1 - undocount;
  }
  // The older slot.
  const GridSnapshot& GetUndoData() const { return undocount == 0 ? undodatadic : undodatadic2; }
  void ClearData() {
    undodatadic.clear();
    undodatadic2.clear();
    undocount = 0;
  }

  GridSnapshot undodatadic;
  GridSnapshot undodatadic2;
  int undocount = 0;
};
