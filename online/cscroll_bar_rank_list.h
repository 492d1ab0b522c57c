#pragma once
// The rows of the rank lists: CScrollBar_RankList on the global list, CScrollBar_RankList2 on
// the list of the player's country. A row drawn for index idx shows place idx + 1 from the
// rows of the kept rank-list reply; its background is the row's own sprite.
#include <vector>

#include "core/i_scroll_bar.h"
#include "online/rank_data_info.h"

class RankListRow : public IScrollBar {
 public:
  void UpdateData(int idx) override;

 protected:
  virtual const std::vector<RankDataInfo2>* Rows() const = 0;
};

class CScrollBar_RankList : public RankListRow {
 protected:
  const std::vector<RankDataInfo2>* Rows() const override;
};

class CScrollBar_RankList2 : public RankListRow {
 protected:
  const std::vector<RankDataInfo2>* Rows() const override;
};
