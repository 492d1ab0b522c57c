// Plays stages with the bot headless and prints how far it gets, as a table.
//   play_bot [FIRST [LAST [SEED [MAX_TURNS]]]]
#include <cstdio>
#include <cstdlib>

#include "play/game.h"
#include "tests/play/play_driver.h"

int main(int argc, char** argv) {
  const int first = argc > 1 ? std::atoi(argv[1]) : 1;
  const int last = argc > 2 ? std::atoi(argv[2]) : 20;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const int max_turns = argc > 4 ? std::atoi(argv[4]) : 80;
  std::printf("| stage | result | turns | score | stars | bricks left |\n");
  std::printf("|---|---|---|---|---|---|\n");
  int cleared = 0;
  // The harness and driver are built anew for each stage. The row must be printed inside the loop,
  // because bricks_left() reads the scene that is still live.
  for (int stage = first; stage <= last; ++stage) {
    HarnessOptions options;
    options.draw = false;
    Harness harness(options);
    PlayDriver driver(harness);
    const BotResult r = PlayStageWithBot(driver, stage, 0, seed, max_turns);
    // Only a clear counts; a loss, a timeout or running out of turns adds nothing.
    cleared += r.outcome == PlayOutcome::Clear ? 1 : 0;
    std::printf("| %d | %s | %d | %d | %d | %d |\n", stage, ToString(r.outcome), r.turns, r.score,
                r.stars, driver.bricks_left());
    // Long runs show each finished row at once, even through a pipe.
    std::fflush(stdout);
  }
  std::printf("\ncleared %d of %d\n", cleared, last - first + 1);
  return 0;
}
