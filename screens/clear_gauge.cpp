/*
 * Turns star counts into bar widths and fill progress, with results held within the bar or the
 * given ends.
 */
#include "screens/clear_gauge.h"

#include <algorithm>

namespace clear_gauge {

int Width(int count, int capacity) {
  if (capacity <= 0) return 0;
  const int n = std::clamp(count, 0, capacity);
  // 7 of 30 stars: 486 / 30 × 7 = 113.4, cut to 113.
  return static_cast<int>(static_cast<float>(kFullWidth) / static_cast<float>(capacity) *
                          static_cast<float>(n));
}

float ModeFillRate(int add) {
  if (add <= 0) return 0.0f;
  const float stars = static_cast<float>(add);
  if (add < 5) return 4.0f / stars;
  return (static_cast<float>(add / 3 + 1) * 1.2f + 4.0f) / stars;
}

int ModeFillWidth(float seconds, int add, int start, int end) {
  // With 2 stars the rate is 2 a second, so after 0.25 s the bar is halfway.
  const float t = std::clamp(seconds * ModeFillRate(add), 0.0f, 1.0f);
  return static_cast<int>(t * static_cast<float>(end - start) + static_cast<float>(start));
}

}  // namespace clear_gauge
