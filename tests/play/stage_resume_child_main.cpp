// Plays a stage by a script (turn angles, "plus" for a ball plus) and then kills itself, as a
// player's phone kills the app in the middle of a stage; the unfinished-stage record stays in
// DATA_DIR.
//   stage_resume_child DATA_DIR STAGE SEED STEP...
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "tests/play/play_driver.h"
#include "tests/play/stage_end_play.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s DATA_DIR STAGE SEED STEP...\n", argv[0]);
    return 2;
  }
  HarnessOptions options;
  options.draw = false;
  options.data_dir = argv[1];
  Harness harness(options);
  PlayDriver driver(harness);
  EnterPlayScene(harness, std::atoi(argv[2]), 0, std::strtoull(argv[3], nullptr, 10));
  if (!driver.WaitUntilCanAim()) return 1;
  for (int i = 4; i < argc; ++i)
    if (!PlayScriptStep(harness, driver, argv[i])) return 3;
  std::fflush(stdout);
  std::raise(SIGKILL);
  return 4;
}
