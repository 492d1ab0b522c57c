#pragma once
// The numbers of the end-of-play screen's star gauges: the bar widths and how long the mode
// gauge takes to fill. Plain functions, so a table of cases checks them.
namespace clear_gauge {

inline constexpr int kFullWidth = 486;     // UI units of a full bar
inline constexpr int kStageCapacity = 15;  // stars of the stage gauge
inline constexpr int kModeCapacity = 30;   // stars of the hundred-ball and classic gauge

// The bar width for `count` stars of a gauge holding `capacity`: computed in floats and
// truncated toward zero; `count` is capped at the capacity.
int Width(int count, int capacity);

// The fill speed of the mode gauge (fraction of the fill per second) for `add` stars: 4 / add
// below 5 stars, ((add / 3 + 1) × 1.2 + 4) / add from 5 on; 0 for no stars.
float ModeFillRate(int add);

// The mode bar width `seconds` into the fill from `start` to `end` units, truncated.
int ModeFillWidth(float seconds, int add, int start, int end);

}  // namespace clear_gauge
