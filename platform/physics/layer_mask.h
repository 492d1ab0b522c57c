#pragma once
#include <cstdint>

namespace zv {

// Bit set of the 32 collision layers; bit i selects layer i.
using LayerMask = uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// Mask of one layer; out-of-range layers select nothing.
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (LayerMask{1} << layer) : LayerMask{0};
}

}  // namespace zv
