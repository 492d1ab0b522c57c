#pragma once
// One row of the flag chooser: eight cells "Stage-1" to "Stage-8", each with the pictures
// "texture" and "cover". The row shows the flags 8N+1 to 8N+8, N being the MemIndex the
// template gives it (the list's index is not used); 194 is shown as the flag of no country
// (255) and 195 on are not offered. The chosen flag is the one without a cover.
#include "core/i_scroll_bar.h"

class CScrollBar_Flag : public IScrollBar {
 public:
  static constexpr int kCells = 8;
  static constexpr int kFlagShownAsNone = 194;
  static constexpr int kFirstHidden = 195;
  static constexpr int kLastHidden = 254;

  void Deserialize(zv::FieldReader& f) override;
  void UpdateData(int idx) override;

  // The flag of cell i (1 to 8) of row `row`, after the 194 rule; 0 (never a flag of a
  // cell) when the cell is hidden.
  static int FlagOfCell(int row, int i);
};
