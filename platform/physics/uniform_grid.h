#pragma once
// The broadphase of a PhysicsWorld: a uniform grid of square cells over an area, each cell
// listing the colliders whose box reaches into it, with the collider's box and enclosing circle
// kept beside it so that a query rejects most of them without touching the collider. A bit a
// cell tells which cells hold anything, so that a query skips the empty ones (most of a board
// a ball flies through) without reading them. Anything
// outside the area is filed in the edge cells, and a query outside the area visits them, so
// the grid never loses a collider; it is only slower for far-away ones.
//
// A visit may meet one collider in several cells: the caller tells them apart.
#include <algorithm>
#include <bit>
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
  Bounds bounds;
};

// Cells [x0, x1] × [y0, y1], inclusive.
struct CellRange {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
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
  // Whether a box reaches into the area at all.
  bool Meets(const Bounds& b) const;
  CellRange CellsOf(const Bounds& b) const;
  void Insert(const CellRange& range, const GridEntry& entry);
  void Remove(const CellRange& range, const Collider* collider);

  // Every entry of the cells that a circle of radius `reach` crosses moving from origin along
  // the unit direction d for max_t (infinity allowed; 0 or a zero direction: the start); `box`
  // holds the whole sweep (at least `reach` round it). Inlined into the query: a call would
  // cost a short sweep over empty cells more than the sweep itself.
  template <class Visit>
  [[gnu::always_inline]] inline void VisitSweep(const Bounds& box, Vec2 origin, Vec2 d, float max_t,
                                                float reach, Visit&& visit) const;

 private:
  int Column(float x) const { return Index((x - origin_.x) * inverse_cell_, last_column_); }
  int Row(float y) const { return Index((y - origin_.y) * inverse_cell_, last_row_); }
  // The cell of a coordinate, clamped to the grid; NaN counts as the first cell (std::max
  // keeps its first argument when the other is NaN).
  static int Index(float v, float last) {
    return static_cast<int>(std::min(last, std::max(0.0f, v)));
  }
  // How far rounding can move a query's edges: the query widens by it (by at least a
  // thousandth of a cell, which the filing of boxes relies on).
  float Slack(Vec2 origin) const {
    // max(m, |x|, |y|) * k is max(m * k, |x| * k, |y| * k) to the bit: rounding keeps order.
    const float m = std::max(std::fabs(origin.x), std::fabs(origin.y)) * kMagnitudeSlack;
    return cell_slack_ + (std::isfinite(m) ? std::max(magnitude_slack_, m) : 0.0f);
  }
  static constexpr float kMagnitudeSlack = 1e-5f;
  static constexpr unsigned kWordBits = 64;
  size_t CellIndex(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
  }
  uint64_t& OccupiedWord(int column, int row);
  // Visits every entry of the non-empty cells of one row, columns [first, last].
  template <class Visit>
  [[gnu::always_inline]] inline void VisitRow(int row, int first, int last, Visit& visit) const;

  Vec2 origin_;
  float cell_ = 0.0f;
  float inverse_cell_ = 0.0f;
  float cell_slack_ = 0.0f;       // a sliver of a cell
  float magnitude_slack_ = 0.0f;  // a few units in the last place of the area's coordinates
  int columns_ = 0;
  int rows_ = 0;
  float last_column_ = 0.0f;  // columns_ - 1
  float last_row_ = 0.0f;
  int words_ = 0;  // of the occupancy bits, a row
  std::vector<std::vector<GridEntry>> cells_;
  std::vector<uint64_t> occupied_;  // a bit a cell that holds an entry, words_ a row
};

template <class Visit>
void UniformGrid::VisitRow(int row, int first, int last, Visit& visit) const {
  if (first > last) return;
  const auto low = static_cast<unsigned>(first);
  const auto high = static_cast<unsigned>(last);
  const unsigned first_word = low / kWordBits;
  const unsigned last_word = high / kWordBits;
  const uint64_t* bits = &occupied_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
  for (unsigned word = first_word; word <= last_word; ++word) {
    uint64_t m = bits[word];
    if (word == first_word) m &= ~uint64_t{0} << (low % kWordBits);
    if (word == last_word) m &= ~uint64_t{0} >> (kWordBits - 1 - high % kWordBits);
    while (m != 0) {
      const auto column = static_cast<int>(word * kWordBits + std::countr_zero(m));
      m &= m - 1;
      for (const GridEntry& entry : cells_[CellIndex(column, row)]) visit(entry);
    }
  }
}

template <class Visit>
void UniformGrid::VisitSweep(const Bounds& box, Vec2 o, Vec2 d, float max_t, float reach,
                             Visit&& visit) const {
  if (!built()) return;
  const float slack = Slack(o);
  reach += slack;
  const int row_first = Row(box.min.y - slack);
  const int row_last = Row(box.max.y + slack);
  // A short sweep (a ball's motion step) visits every cell of its box, which holds every cell
  // the bands below would cut from it, for less work than cutting them.
  const bool whole_box = row_last - row_first <= kBoxRows;
  int column_first = 0;
  int column_last = -1;
  if (whole_box) {
    column_first = Column(box.min.x - slack);
    column_last = Column(box.max.x + slack);
    if (words_ == 1) {
      // Most short sweeps cross only empty cells: a look at their bits alone says so.
      const uint64_t columns =
          (~uint64_t{0} << static_cast<unsigned>(column_first)) &
          (~uint64_t{0} >> (kWordBits - 1 - static_cast<unsigned>(column_last)));
      uint64_t any = 0;
      for (int row = row_first; row <= row_last; ++row)
        any |= occupied_[static_cast<size_t>(row)] & columns;
      if (any == 0) return;
    }
  }
  // A coordinate along the path; a zero component stays put even for an endless path.
  auto x_at = [&](float t) { return d.x == 0.0f ? o.x : o.x + d.x * t; };
  for (int row = row_first; row <= row_last; ++row) {
    if (!whole_box) {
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
      column_first = Column(std::min(xa, xb) - reach);
      column_last = Column(std::max(xa, xb) + reach);
    }
    // One call, so that it is inlined here.
    VisitRow(row, column_first, column_last, visit);
  }
}

}  // namespace zv
