/*
 * Enters two component classes in the given engine's type table, keyed by their class names as
 * strings.
 */
#include "play/play_registration.h"

#include "platform/engine/engine.h"
#include "play/game.h"
#include "play/interim_launcher.h"

void RegisterPlay(zv::Engine& engine) {
  auto& types = engine.component_types();
  types.Register<Game>("Game");
  types.Register<InterimLauncher>("InterimLauncher");
}
