/*
 * Draws one row of the flag chooser from MemIndex. Each UpdateData works out every cell's flag
 * with FlagOfCell, hides or dresses the cell, and binds its click anew to the chooser panel above
 * the row.
 */
#include "online/cscroll_bar_flag.h"

#include <algorithm>
#include <string>

#include "core/account.h"
#include "online/flag_pictures.h"
#include "online/ranking_screen_parts.h"
#include "online/ui_change_flag_panel.h"
#include "platform/engine/field_reader.h"
#include "platform/ui/sprite.h"

void CScrollBar_Flag::Deserialize(zv::FieldReader& f) {
  f.Read("MemIndex", MemIndex);
}

int CScrollBar_Flag::FlagOfCell(int row, int i) {
  // A negative row counts as row 0. Row 24 gives 194 for cell 2, which becomes 255 and passes the
  // range test, and 195 for cell 3, which is hidden. The replacement must precede that test, whose
  // range includes 194.
  int flag = kCells * std::max(row, 0) + i;
  if (flag == kFlagShownAsNone) flag = flag_pictures::kNoFlag;
  return flag >= kFlagShownAsNone && flag <= kLastHidden ? 0 : flag;
}

void CScrollBar_Flag::UpdateData(int /*idx*/) {
  shown_index = MemIndex;
  const int chosen = Account::Instance()->RankingFlag;
  // The cells answer the chooser they belong to, not whichever chooser was made last.
  zv::Ref<UIChangeFlagPanel> chooser(node()->GetComponentInParent<UIChangeFlagPanel>());
  for (int i = 1; i <= kCells; ++i) {
    zv::Node* cell = node()->Find("Stage-" + std::to_string(i));
    if (cell == nullptr) continue;
    auto* button = cell->GetComponent<zv::PressTarget>();
    // Cleared before the hidden case is decided, so repeated updates do not stack handlers and a
    // hidden cell keeps none.
    if (button != nullptr) button->on_click.clear();
    const int flag = FlagOfCell(MemIndex, i);
    if (flag == 0) {
      ranking_parts::SetActive(cell, false);
      continue;
    }
    ranking_parts::SetActive(cell, true);
    ranking_parts::SetFlag(ranking_parts::Under<zv::Sprite>(cell, "texture"), flag);
    ranking_parts::SetFlag(ranking_parts::Under<zv::Sprite>(cell, "cover"), flag);
    ranking_parts::SetActive(cell->Find("cover"), flag != chosen);
    if (button != nullptr) {
      // Captured by copy, since the loop's locals are gone when a click arrives.
      button->on_click.push_back([chooser, cell, flag] {
        if (chooser) chooser->OnChangeFlag(cell, flag);
      });
    }
  }
}
