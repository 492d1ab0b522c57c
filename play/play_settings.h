#pragma once
// Choices made before the play scene starts that are not part of the player record: the seed
// of the scene's random source (tests and replays fix it; otherwise each play draws one) and
// the scene a refused stage falls back to.
#include <cstdint>
#include <optional>

class PlaySettings {
 public:
  // Until the lobby exists a refused stage falls back to stage 1 of the play scene.
  static constexpr const char* kFallbackScene = "Game";

  // The seed the next play scene takes; without one it draws a seed from the clock.
  static void SetNextSeed(std::optional<uint64_t> seed);
  // Every play scene takes a seed once, when it is created. A fixed seed stays fixed for all
  // the scenes that follow, so a replay of the same angles gives the same board.
  static uint64_t TakeSeed();
  // The seed the last play scene took.
  static uint64_t last_seed();
};
