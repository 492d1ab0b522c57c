#pragma once
// Enters the play scene as the boot scene would (the run prepared, the stage and mode set),
// without going through a launcher scene.
#include <cstdint>
#include <string>

#include "core/account.h"
#include "play/game.h"
#include "play/interim_launcher.h"
#include "play/play_registration.h"
#include "tests/harness/harness.h"
#include "tests/play/play_driver.h"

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

// One step of a scripted play: "plus" buys a ball plus for this turn (carat is topped up first)
// and waits for its routine; anything else is an angle to play a turn at. False when the play
// stopped (a clear, a loss or a timeout) or the purchase did not start.
inline bool PlayScriptStep(Harness& h, PlayDriver& d, const std::string& step) {
  if (step == "plus") {
    Game* g = d.game();
    if (g == nullptr) return false;
    Account::Instance()->m_myjewel = 1000;
    g->BallBuy();
    return g->isitem && h.WaitFor([&] { return !g->isitem; }, 600);
  }
  return d.PlayTurn(std::stof(step)) == PlayOutcome::Aim;
}
