/*
 * Cuts a scaled copy down to the part that lies inside the output. CropCopy first settles copies
 * that miss the output or already fit, then lets CutAxis split columns and rows independently and
 * pairs each row segment with each column segment. An axis gives at most a cut first texel, a
 * block of whole texels and a cut last texel, so nine pieces are enough.
 */
#include "platform/render/copy_crop.h"

#include <algorithm>
#include <cstdint>

namespace zv {

namespace {

struct Segment {
  int source_first = 0, source_count = 0;  // texels, from the source's start
  int dest_first = 0, dest_count = 0;      // pixels
};

struct Segments {
  std::array<Segment, 3> at{};
  int count = 0;
};

// One axis: `texels` source texels drawn on `length` pixels from `start`, cut to [0, bound).
// Texel j starts at pixel start + j * length / texels.
Segments CutAxis(int texels, int start, int length, int bound, bool mirrored) {
  Segments out;
  const int64_t n = texels, l = length;
  const int v0 = std::max(start, 0);
  const int v1 = static_cast<int>(std::min<int64_t>(int64_t(start) + length, bound));
  if (v0 >= v1) return out;
  // Neighbouring segments take their shared border from this one formula, so they meet without gap
  // or overlap.
  auto edge = [&](int64_t j) { return static_cast<int>(start + j * l / n); };
  // The texels the part in view touches, in the order they are drawn.
  const int64_t first = std::min(n - 1, (int64_t(v0) - start) * n / l);
  // Rounded up, so a texel partly in view counts. With 4 texels on 100 pixels from -10 and bound
  // 50, first is 0 and last is (60 * 4 + 99) / 100 = 3.
  const int64_t last = std::clamp(((int64_t(v1) - start) * n + l - 1) / l, first + 1, n);
  auto add = [&](int64_t j0, int64_t j1, int d0, int d1) {
    if (j1 <= j0 || d1 <= d0) return;
    // A mirrored copy shows the last texel first: of 4 texels, drawn texel 0 is source texel 3.
    const int64_t s0 = mirrored ? n - j1 : j0;
    out.at[out.count++] = {static_cast<int>(s0), static_cast<int>(j1 - j0), d0, d1 - d0};
  };
  if (last - first == 1) {
    add(first, last, v0, v1);
    return out;
  }
  int64_t whole_first = first, whole_last = last;
  if (edge(first) < v0) {
    add(first, first + 1, v0, edge(first + 1));
    ++whole_first;
  }
  // In the example above the texel edges are -10, 15, 40 and 65, which gives pixels 0-15, 15-40
  // and 40-50.
  const bool cut_end = edge(last) > v1;
  if (cut_end) --whole_last;
  add(whole_first, whole_last, edge(whole_first), edge(whole_last));
  if (cut_end) add(whole_last, last, std::max(v0, edge(whole_last)), v1);
  return out;
}

}  // namespace

CopyCrop CropCopy(const SDL_Rect& source, const SDL_Rect& dest, SDL_Point bounds, int flip) {
  CopyCrop crop;
  if (source.w <= 0 || source.h <= 0 || dest.w <= 0 || dest.h <= 0 || dest.x >= bounds.x ||
      dest.y >= bounds.y || dest.x + dest.w <= 0 || dest.y + dest.h <= 0) {
    crop.result = CopyCrop::Result::Outside;
    return crop;
  }
  if (dest.x >= 0 && dest.y >= 0 && dest.x + dest.w <= bounds.x && dest.y + dest.h <= bounds.y)
    return crop;
  crop.result = CopyCrop::Result::Cut;
  const Segments columns =
      CutAxis(source.w, dest.x, dest.w, bounds.x, (flip & SDL_FLIP_HORIZONTAL) != 0);
  const Segments rows =
      CutAxis(source.h, dest.y, dest.h, bounds.y, (flip & SDL_FLIP_VERTICAL) != 0);
  for (int r = 0; r < rows.count; ++r) {
    for (int c = 0; c < columns.count; ++c) {
      const Segment& x = columns.at[c];
      const Segment& y = rows.at[r];
      crop.pieces[crop.count++] = {
          {source.x + x.source_first, source.y + y.source_first, x.source_count, y.source_count},
          {x.dest_first, y.dest_first, x.dest_count, y.dest_count}};
    }
  }
  return crop;
}

}  // namespace zv
