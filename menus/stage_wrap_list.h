#pragma once
// The stage map's wrapping list: the toolkit's list that moves its row objects as the map
// scrolls, and remembers which row index the first row object stands for, so that the lobby
// can redraw every row object at once after a programmed scroll (UpdateScrollBar).
#include "platform/ui/wrap_list.h"

class StageWrapList : public zv::WrapList {
 public:
  int MemOldIndex = 0;  // the top row index at the last refresh
  int MemNowIndex = 0;  // the row index shown by the first refreshed row object
  int MemStartIdx = 0;  // that row object's position among the list's children

  bool WrapContent() override;
  // Puts every row object at the row it stands for from the remembered indexes and redraws
  // it: the objects from MemStartIdx on take MemNowIndex, MemNowIndex + 1, ...; those before
  // it take the rows after.
  void UpdateScrollBar();
  // The row index whose top edge is at or above the visible area's top edge.
  int TopIndex() const;
};
