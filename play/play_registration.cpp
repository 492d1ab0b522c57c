#include "play/play_registration.h"

#include "platform/engine/engine.h"
#include "play/game.h"
#include "play/interim_launcher.h"
#include "play/interim_screens.h"

void RegisterPlay(zv::Engine& engine) {
  auto& types = engine.component_types();
  types.Register<Game>("Game");
  types.Register<GamePausePanel>("GamePausePanel");
  types.Register<GameClearPanel>("GameClearPanel");
  types.Register<GameResultPanel>("GameResultPanel");
  types.Register<GamePopupPassNaviPanel>("GamePopupPassNaviPanel");
  types.Register<InterimLauncher>("InterimLauncher");
}
