#pragma once
// Enters the play scene as the boot scene would (the run prepared, the stage and mode set),
// without going through a launcher scene.
#include <cstdint>

#include "play/interim_launcher.h"
#include "play/play_registration.h"
#include "tests/harness/harness.h"

inline void EnterPlayScene(Harness& h, int stage, int mode, uint64_t seed) {
  if (!h.engine().component_types().Has("Game")) RegisterPlay(h.engine());
  InterimLaunch launch;
  launch.stage = stage;
  launch.mode = mode;
  launch.seed = seed;
  SetInterimLaunch(launch);
  PrepareInterimRun(launch);
  h.Start("Game");
}
