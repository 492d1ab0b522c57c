/*
 * Holds the one shared set of hooks and, for radius and sound, picks between a hook and its
 * default on each call, so a hook set or cleared later takes effect at once.
 */
#include "playfield/units/unit_hooks.h"

#include "core/sound_manager.h"

UnitHooks& CurrentUnitHooks() {
  static UnitHooks hooks;
  return hooks;
}

float HookBallRadius() {
  const auto& hooks = CurrentUnitHooks();
  return hooks.ball_radius ? hooks.ball_radius() : kDefaultBallRadius;
}

bool HookEffectSoundOn() {
  const auto& hooks = CurrentUnitHooks();
  if (hooks.effect_sound_on) return hooks.effect_sound_on();
  const SoundManager* sounds = SoundManager::InstanceOrNull();
  // With no sound manager, effects count as switched on.
  return sounds == nullptr || sounds->IsEffectOn();
}

void HookPlayEffect(SoundManager::EffectType effect, float delay) {
  const auto& hooks = CurrentUnitHooks();
  if (hooks.play_effect) {
    hooks.play_effect(SoundManager::EffectName(effect), delay);
    return;
  }
  if (SoundManager* sounds = SoundManager::InstanceOrNull()) sounds->PlayEffect_ver2(effect, delay);
}
