/*
 * Keeps the shared set of fits in one function static, so references to it stay valid while the
 * values change.
 */
#include "core/screen_fit.h"

#include "platform/engine/engine.h"

ScreenFits& CurrentScreenFits() {
  static ScreenFits fits;
  return fits;
}

const ScreenFit& ActiveScreenFit() {
  const ScreenFits& fits = CurrentScreenFits();
  zv::Engine* engine = zv::Engine::current_or_null();
  return engine != nullptr ? fits.ForScene(engine->scenes().active_name()) : fits.lobby;
}
