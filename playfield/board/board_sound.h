#pragma once
// Sounds of the board. They go to the sound manager when the game has one; a board run without
// it (a simulator, a test) stays silent instead of making one.
#include "core/sound_manager.h"

inline void PlayBoardEffect(SoundManager::EffectType type, float delay = 0.0f,
                            bool delaystart = false) {
  if (SoundManager* sound = SoundManager::InstanceOrNull())
    sound->PlayEffect(type, delay, delaystart);
}

// Through the hit-sound limiter: at most one sound of the category per `window` seconds.
inline void PlayBoardEffectLimited(SoundManager::EffectType type, float window) {
  if (SoundManager* sound = SoundManager::InstanceOrNull()) sound->PlayEffect_ver2(type, window);
}

// The plain button press.
inline void PlayClickSound() {
  PlayBoardEffect(SoundManager::EffectType::sound_btn_nomal);
}
