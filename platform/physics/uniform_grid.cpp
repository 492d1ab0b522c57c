#include "platform/physics/uniform_grid.h"

namespace zv {

void UniformGrid::Reset(const Bounds& area, float cell) {
  for (auto& c : cells_) c.clear();
  const Vec2 size = area.size();
  const float longest = std::max(size.x, size.y);
  if (!(cell > 0.0f) || !std::isfinite(cell) || !std::isfinite(longest)) {
    columns_ = rows_ = 0;
    return;
  }
  cell = std::max(cell, longest / static_cast<float>(kMaxCellsPerAxis));
  origin_ = area.min;
  cell_ = cell;
  inverse_cell_ = 1.0f / cell;
  columns_ = std::clamp(static_cast<int>(std::ceil(size.x / cell)), 1, kMaxCellsPerAxis);
  rows_ = std::clamp(static_cast<int>(std::ceil(size.y / cell)), 1, kMaxCellsPerAxis);
  magnitude_ = std::max(
      {std::fabs(area.min.x), std::fabs(area.min.y), std::fabs(area.max.x), std::fabs(area.max.y)});
  const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  if (cells_.size() < count) cells_.resize(count);
}

bool UniformGrid::Covers(const Bounds& b) const {
  return b.min.x >= origin_.x && b.min.y >= origin_.y &&
         b.max.x <= origin_.x + cell_ * static_cast<float>(columns_) &&
         b.max.y <= origin_.y + cell_ * static_cast<float>(rows_);
}

CellRange UniformGrid::CellsOf(const Bounds& b) const {
  // A box is filed a sliver smaller than it is, a fifth of the least widening of any query, so
  // that a brick lying exactly on the cell lines takes one cell and not four; a query that
  // reaches the sliver reaches the cell beside it.
  const float inset = cell_ * 2e-4f;
  const float x0 = std::min(b.min.x + inset, b.max.x - inset);
  const float y0 = std::min(b.min.y + inset, b.max.y - inset);
  return {Column(x0), Row(y0), Column(std::max(b.max.x - inset, x0)),
          Row(std::max(b.max.y - inset, y0))};
}

void UniformGrid::Insert(const CellRange& r, const GridEntry& entry) {
  for (int row = r.y0; row <= r.y1; ++row)
    for (int column = r.x0; column <= r.x1; ++column)
      cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)]
          .push_back(entry);
}

void UniformGrid::Remove(const CellRange& r, const Collider* collider) {
  for (int row = r.y0; row <= r.y1; ++row) {
    for (int column = r.x0; column <= r.x1; ++column) {
      auto& cell = cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                          static_cast<size_t>(column)];
      // Order within a cell does not matter: hits are ordered by the world.
      auto it = std::find_if(cell.begin(), cell.end(),
                             [&](const GridEntry& e) { return e.collider == collider; });
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
    }
  }
}

float UniformGrid::Slack(Vec2 o) const {
  // A few units in the last place of the largest coordinate in play, and a sliver of a cell.
  const float m = std::max({magnitude_, std::fabs(o.x), std::fabs(o.y)});
  return cell_ * 1e-3f + (std::isfinite(m) ? m * 1e-5f : 0.0f);
}

}  // namespace zv
