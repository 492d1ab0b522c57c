#pragma once
// Base of the rows of a wrapping scroll list: the list calls UpdateData with the entry the
// row now stands for.
#include "platform/ui/wrap_list.h"

class IScrollBar : public zv::ListRow {
 public:
  int MemIndex = -1;
  void UpdateData(int idx_) override {
    MemIndex = idx_;
    zv::ListRow::UpdateData(idx_);
  }
};
