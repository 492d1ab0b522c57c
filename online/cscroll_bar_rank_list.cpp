/*
 * Draws a rank row by turning the list index into a place and looking it up in the rows its
 * subclass supplies. Rows is asked again at each update, so the row follows RankingMgr's current
 * state.
 */
#include "online/cscroll_bar_rank_list.h"

#include <algorithm>

#include "online/rank_row.h"
#include "online/ranking_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"

void RankListRow::UpdateData(int idx) {
  IScrollBar::UpdateData(idx);
  // Index 0 gives place 1; any negative index gives place 0.
  const int place = std::max(idx + 1, 0);
  rank_row::FillListRow(RankRowParts::Find(node(), node()->GetComponent<zv::Sprite>()),
                        rank_row::EntryAt(Rows(), place));
}

const std::vector<RankDataInfo2>* CScrollBar_RankList::Rows() const {
  return RankingMgr::Instance()->state().m_Receive_SendServer_RequestRankList_Data_changeList.get();
}

const std::vector<RankDataInfo2>* CScrollBar_RankList2::Rows() const {
  return RankingMgr::Instance()
      ->state()
      .m_Receive_SendServer_RequestRankList_Data_changeList_Conutry.get();
}
