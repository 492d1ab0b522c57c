#pragma once
// Choices made before the play scene starts that are not part of the player record: the seed
// of the scene's random source (tests and replays fix it; otherwise each play draws one) and
// the scene a refused stage goes back to.
#include <cstdint>
#include <optional>

class PlaySettings {
 public:
  // Where a stage whose map cannot be used sends the player back to (the lobby, once it
  // exists).
  static constexpr const char* kRefusedScene = "Boot";

  // The seed the next play scene takes; without one it draws a seed from the clock.
  static void SetNextSeed(std::optional<uint64_t> seed);
  // Every play scene takes a seed once, when it is created. A fixed seed stays fixed for all
  // the scenes that follow, so a replay of the same angles gives the same board.
  static uint64_t TakeSeed();
  // The seed the last play scene took.
  static uint64_t last_seed();
};
