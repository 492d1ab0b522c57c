#pragma once
// Counters read from stored records can hold anything; adding to them must not overflow.
#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
