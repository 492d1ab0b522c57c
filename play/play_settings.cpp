/*
 * Keeps the fixed seed and the last taken seed in file-level state. Taking a seed does not use up
 * the fixed one; passing nullopt to SetNextSeed clears it.
 */
#include "play/play_settings.h"

#include <chrono>

namespace {
std::optional<uint64_t> g_next_seed;
uint64_t g_last_seed = 0;
}  // namespace

void PlaySettings::SetNextSeed(std::optional<uint64_t> seed) {
  g_next_seed = seed;
}

uint64_t PlaySettings::TakeSeed() {
  g_last_seed =
      g_next_seed
          ? *g_next_seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return g_last_seed;
}

uint64_t PlaySettings::last_seed() {
  return g_last_seed;
}
