#include "core/time_manager.h"

#include "core/account.h"

// Resume never drives the count below 0: an unmatched Resume would otherwise make the next
// Pause report "not paused" while time stands still.
// A speed-up requested while a pause is held leaves time stopped; the next full Resume
// restores scale 1, as it always does.

namespace {
// The play music follows the speed-up through the player record, once it exists.
void SetStreamAccel(float value) {
  if (Account* account = Account::InstanceOrNull()) account->_StreamBG_Accel = value;
}
}  // namespace

void TimeManager::Awake() {
  node()->MarkPersistent();
}

void TimeManager::SetScale(float scale) {
  zv::Engine::current().time().time_scale = scale;
}

void TimeManager::Pause() {
  const bool was_running = pauseCount <= 0;
  ++pauseCount;
  if (was_running) SetScale(0.0f);
}

void TimeManager::Resume() {
  if (pauseCount > 0) --pauseCount;
  if (pauseCount <= 0) SetScale(1.0f);
}

void TimeManager::AccelStart() {
  SetStreamAccel(3.0f);
  if (!IsPaused()) SetScale(kAccelScale);
}

void TimeManager::AccelEnd() {
  if (!IsPaused()) SetScale(1.0f);
  SetStreamAccel(1.0f);
}
