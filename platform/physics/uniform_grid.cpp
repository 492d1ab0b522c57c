/*
 * Lays out the grid and keeps its cells and occupancy bits in step. Reset fixes the origin, cell
 * size and slacks that later coordinate lookups use, so ranges from CellsOf hold only until the
 * next Reset. A collider is filed by passing its range to Insert and taken out by passing the same
 * range to Remove. Sweeps read the bits first, so a cell with entries but no bit would be skipped.
 */
#include "platform/physics/uniform_grid.h"

namespace zv {

void UniformGrid::Reset(const Bounds& area, float cell) {
  for (auto& c : cells_) c.clear();
  const Vec2 size = area.size();
  const float longest = std::max(size.x, size.y);
  // With no usable size the column count stays 0, so built() is false and sweeps visit nothing.
  if (!(cell > 0.0f) || !std::isfinite(cell) || !std::isfinite(longest)) {
    columns_ = rows_ = words_ = 0;
    occupied_.clear();
    return;
  }
  // An area 1000 long asked for cells of 2 gets cells of 7.8125, which fit the 128 allowed on an
  // axis.
  cell = std::max(cell, longest / static_cast<float>(kMaxCellsPerAxis));
  origin_ = area.min;
  cell_ = cell;
  inverse_cell_ = 1.0f / cell;
  // The lower bound of 1 gives an area with no width a column all the same.
  columns_ = std::clamp(static_cast<int>(std::ceil(size.x / cell)), 1, kMaxCellsPerAxis);
  rows_ = std::clamp(static_cast<int>(std::ceil(size.y / cell)), 1, kMaxCellsPerAxis);
  last_column_ = static_cast<float>(columns_ - 1);
  last_row_ = static_cast<float>(rows_ - 1);
  cell_slack_ = cell * 1e-3f;
  magnitude_slack_ = std::max({std::fabs(area.min.x), std::fabs(area.min.y), std::fabs(area.max.x),
                               std::fabs(area.max.y)}) *
                     kMagnitudeSlack;
  words_ = (columns_ + static_cast<int>(kWordBits) - 1) / static_cast<int>(kWordBits);
  const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  // Storage only grows; cells beyond the new count were emptied above.
  if (cells_.size() < count) cells_.resize(count);
  occupied_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(words_), 0);
}

bool UniformGrid::Covers(const Bounds& b) const {
  return b.min.x >= origin_.x && b.min.y >= origin_.y &&
         b.max.x <= origin_.x + cell_ * static_cast<float>(columns_) &&
         b.max.y <= origin_.y + cell_ * static_cast<float>(rows_);
}

bool UniformGrid::Meets(const Bounds& b) const {
  return b.max.x >= origin_.x && b.max.y >= origin_.y &&
         b.min.x <= origin_.x + cell_ * static_cast<float>(columns_) &&
         b.min.y <= origin_.y + cell_ * static_cast<float>(rows_);
}

CellRange UniformGrid::CellsOf(const Bounds& b) const {
  // A box is filed a sliver smaller than it is, a fifth of the least widening of any query, so
  // that a brick lying exactly on the cell lines takes one cell and not four; a query that
  // reaches the sliver reaches the cell beside it.
  const float inset = cell_ * 2e-4f;
  // A box thinner than two insets would turn inside out, so the lesser edge is taken here and the
  // far edge is never let below it. With cells of 1 from 0, a box from 2 to 3 is filed from 2.0002
  // to 2.9998, in column 2 alone.
  const float x0 = std::min(b.min.x + inset, b.max.x - inset);
  const float y0 = std::min(b.min.y + inset, b.max.y - inset);
  return {Column(x0), Row(y0), Column(std::max(b.max.x - inset, x0)),
          Row(std::max(b.max.y - inset, y0))};
}

uint64_t& UniformGrid::OccupiedWord(int column, int row) {
  return occupied_[static_cast<size_t>(row) * static_cast<size_t>(words_) +
                   static_cast<unsigned>(column) / kWordBits];
}

// Each cell gets its own copy of the entry, so a changed box needs a Remove and a new Insert even
// when its cells stay the same. Nothing here looks for duplicates.
void UniformGrid::Insert(const CellRange& r, const GridEntry& entry) {
  for (int row = r.y0; row <= r.y1; ++row) {
    for (int column = r.x0; column <= r.x1; ++column) {
      cells_[CellIndex(column, row)].push_back(entry);
      OccupiedWord(column, row) |= uint64_t{1} << (static_cast<unsigned>(column) % kWordBits);
    }
  }
}

void UniformGrid::Remove(const CellRange& r, const Collider* collider) {
  for (int row = r.y0; row <= r.y1; ++row) {
    for (int column = r.x0; column <= r.x1; ++column) {
      auto& cell = cells_[CellIndex(column, row)];
      // Order within a cell does not matter: hits are ordered by the world.
      auto it = std::find_if(cell.begin(), cell.end(),
                             [&](const GridEntry& e) { return e.collider == collider; });
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
      // The bit goes only with the last entry, since other colliders may share the cell.
      if (cell.empty())
        OccupiedWord(column, row) &= ~(uint64_t{1} << (static_cast<unsigned>(column) % kWordBits));
    }
  }
}

}  // namespace zv
