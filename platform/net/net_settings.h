#pragma once
// Transport timings and sizes. The defaults are the ones the ranking server expects from us;
// tests shorten nothing here, they drive the clock instead.
#include <array>
#include <chrono>
#include <cstdint>

namespace zv {

using NetTime = std::chrono::microseconds;  // monotonic time since an arbitrary origin
using std::chrono::milliseconds;

inline constexpr std::array<int, 7> kDatagramSizeSteps = {508, 1024, 1164, 1392, 1404, 1424, 1432};
inline constexpr int kInitialDatagramSizeStep = 1;  // 1024 bytes
inline constexpr int kReliableWindowSize = 64;

struct NetSettings {
  milliseconds update_period{15};
  milliseconds ping_interval{1000};
  milliseconds disconnect_timeout{5000};
  milliseconds reconnect_delay{500};
  int max_connect_attempts = 10;
  milliseconds shutdown_resend_delay{300};
  milliseconds size_probe_period{1000};
  int size_probe_attempts = 4;
  milliseconds initial_resend_delay{27};
  milliseconds ping_average_restart{3000};
};

// What a received message may grow to once joined from fragments, and how many parts it may
// announce; anything beyond is dropped rather than buffered.
inline constexpr std::size_t kMaxReassembledBytes = 1024 * 1024;
inline constexpr int kMaxFragmentCount = 2048;
inline constexpr int kMaxPendingReassemblies = 4;

}  // namespace zv
