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
  return sounds == nullptr || sounds->IsEffectOn();
}

void HookPlayEffect(std::string_view effect, float delay) {
  const auto& hooks = CurrentUnitHooks();
  if (hooks.play_effect) {
    hooks.play_effect(effect, delay);
    return;
  }
  SoundManager* sounds = SoundManager::InstanceOrNull();
  if (sounds == nullptr) return;
  for (int v = 1; v <= static_cast<int>(SoundManager::EffectType::sound_Item_X); ++v) {
    const auto type = static_cast<SoundManager::EffectType>(v);
    const char* name = SoundManager::EffectName(type);
    if (name != nullptr && effect == name) {
      sounds->PlayEffect_ver2(type, delay);
      return;
    }
  }
}
