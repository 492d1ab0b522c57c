#pragma once
#include <cstdint>

namespace zv {

// Frame clock. `delta` is scaled by `time_scale` (0 while paused); `unscaled_delta` is not.
struct Time {
  float delta = 0.0f;
  float unscaled_delta = 0.0f;
  float time_scale = 1.0f;
  double time = 0.0;      // scaled seconds since start
  double realtime = 0.0;  // unscaled seconds since start
  uint64_t frame_count = 0;
  // Logic frames are fixed at 60 a second; the app loop and tests step with this.
  static constexpr float kLogicDelta = 1.0f / 60.0f;
};

}  // namespace zv
