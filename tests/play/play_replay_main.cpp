// Plays a stage headless with given angles and prints the board hash after each turn, so a
// test can compare two runs in separate processes.
//   play_replay STAGE MODE SEED ANGLE...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/play/play_driver.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s STAGE MODE SEED ANGLE...\n", argv[0]);
    return 2;
  }
  HarnessOptions options;
  options.draw = false;
  Harness harness(options);
  PlayDriver driver(harness);
  if (!driver.StartPlay(std::atoi(argv[1]), std::atoi(argv[2]),
                        std::strtoull(argv[3], nullptr, 10)))
    return 1;
  for (int i = 4; i < argc; ++i) {
    const PlayOutcome outcome = driver.PlayTurn(std::strtof(argv[i], nullptr));
    std::printf("turn %d %s %016llx\n", i - 3, ToString(outcome),
                static_cast<unsigned long long>(driver.BoardHash()));
    if (outcome != PlayOutcome::Aim) break;
  }
  return 0;
}
