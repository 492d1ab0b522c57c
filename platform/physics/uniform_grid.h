#pragma once
// The broadphase of a PhysicsWorld: a uniform grid of square cells over an area, each cell
// listing the colliders whose box reaches into it, with the collider's enclosing circle kept
// beside it so that a query rejects most of them without touching the collider. Anything
// outside the area is filed in the edge cells, and a query outside the area visits them, so
// the grid never loses a collider; it is only slower for far-away ones.
//
// A visit may meet one collider in several cells: the caller tells them apart.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/bounds.h"

namespace zv {

class Collider;

struct GridEntry {
  Collider* collider = nullptr;
  Vec2 bound_center;
  float bound_radius = 0.0f;
};

// Cells [x0, x1] × [y0, y1], inclusive.
struct CellRange {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool operator==(const CellRange&) const = default;
};

class UniformGrid {
 public:
  // Cells per axis at the most: a cell grows rather than the grid.
  static constexpr int kMaxCellsPerAxis = 128;
  // A sweep over at most this many rows more than one visits its whole box.
  static constexpr int kBoxRows = 2;

  // Empties the grid and lays it out anew over the area; the cells keep their storage.
  void Reset(const Bounds& area, float cell);
  bool built() const { return columns_ > 0; }
  float cell_size() const { return cell_; }
  // Whether a box lies inside the area (else it is filed at the edge).
  bool Covers(const Bounds& b) const;
  CellRange CellsOf(const Bounds& b) const;
  void Insert(const CellRange& range, const GridEntry& entry);
  void Remove(const CellRange& range, const Collider* collider);

  // Every entry of the cells that a circle of radius `reach` crosses moving from origin along
  // the unit direction d for max_t (infinity allowed; 0 or a zero direction: the start).
  template <class Visit>
  void VisitSweep(Vec2 origin, Vec2 d, float max_t, float reach, Visit&& visit) const;

 private:
  int Column(float x) const { return Index((x - origin_.x) * inverse_cell_, columns_); }
  int Row(float y) const { return Index((y - origin_.y) * inverse_cell_, rows_); }
  // The cell of a coordinate, clamped to the grid; NaN counts as the first cell.
  static int Index(float v, int count) {
    if (!(v >= 0.0f)) return 0;
    return v < static_cast<float>(count) ? static_cast<int>(v) : count - 1;
  }
  // How far rounding can move a query's edges: the query widens by it (by at least a
  // thousandth of a cell, which the filing of boxes relies on).
  float Slack(Vec2 origin) const;
  const std::vector<GridEntry>& Cell(int column, int row) const {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                  static_cast<size_t>(column)];
  }

  Vec2 origin_;
  float cell_ = 0.0f;
  float inverse_cell_ = 0.0f;
  float magnitude_ = 0.0f;  // largest coordinate of the area
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::vector<GridEntry>> cells_;
};

template <class Visit>
void UniformGrid::VisitSweep(Vec2 o, Vec2 d, float max_t, float reach, Visit&& visit) const {
  if (!built()) return;
  reach += Slack(o);
  // A coordinate along the path; a zero component stays put even for an endless path.
  auto x_at = [&](float t) { return d.x == 0.0f ? o.x : o.x + d.x * t; };
  auto y_at = [&](float t) { return d.y == 0.0f ? o.y : o.y + d.y * t; };
  const float end_y = y_at(max_t);
  const int row_first = Row(std::min(o.y, end_y) - reach);
  const int row_last = Row(std::max(o.y, end_y) + reach);
  if (row_last - row_first <= kBoxRows) {
    // A short sweep (a ball's motion step): every cell of its box, which holds every cell the
    // rows below would cut from it, for less work than cutting them.
    const float end_x = x_at(max_t);
    const int column_first = Column(std::min(o.x, end_x) - reach);
    const int column_last = Column(std::max(o.x, end_x) + reach);
    for (int row = row_first; row <= row_last; ++row) {
      for (int column = column_first; column <= column_last; ++column) {
        for (const GridEntry& entry : Cell(column, row)) visit(entry);
      }
    }
    return;
  }
  for (int row = row_first; row <= row_last; ++row) {
    // The row's band, widened by the reach; the edge rows also hold what lies beyond.
    const float band_low =
        row == 0 ? -INFINITY : origin_.y + static_cast<float>(row) * cell_ - reach;
    const float band_high =
        row == rows_ - 1 ? INFINITY : origin_.y + static_cast<float>(row + 1) * cell_ + reach;
    float t_in = 0.0f;
    float t_out = max_t;
    if (d.y == 0.0f) {
      if (!(o.y >= band_low && o.y <= band_high)) continue;
    } else {
      const float a = (band_low - o.y) / d.y;
      const float b = (band_high - o.y) / d.y;
      t_in = std::max(t_in, std::min(a, b));
      t_out = std::min(t_out, std::max(a, b));
      if (!(t_in <= t_out)) continue;
    }
    const float xa = x_at(t_in);
    const float xb = x_at(t_out);
    const int column_first = Column(std::min(xa, xb) - reach);
    const int column_last = Column(std::max(xa, xb) + reach);
    for (int column = column_first; column <= column_last; ++column) {
      for (const GridEntry& entry : Cell(column, row)) visit(entry);
    }
  }
}

}  // namespace zv
