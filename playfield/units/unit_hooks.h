#pragma once
// What the units ask of the play controller, which sits above them: the controller fills these
// in when its scene starts and clears them when it ends. Sounds go to the sound manager unless a
// hook takes them (tests); every unset hook has a quiet default, so units work alone.
#include <functional>
#include <string_view>

#include "core/sound_manager.h"

namespace zv {
class Node;
}
class Ball;

struct UnitHooks {
  // A recalled ball reached the end of its curve home (the controller's arrival handler).
  std::function<void(Ball&)> on_ball_arrived;
  // The current ball cast radius in world units (the controller's BALL_RADIUS).
  std::function<float()> ball_radius;
  // One sound effect by name through the rate-limited hit sources, after `delay` seconds
  // (default: the sound manager's PlayEffect_ver2, when it exists).
  std::function<void(std::string_view effect, float delay)> play_effect;
  // Whether effect sounds are switched on (default: the sound manager's switch).
  std::function<bool()> effect_sound_on;
  // The pause button node the brick-pass icon flies to.
  std::function<zv::Node*()> pause_button;
};

UnitHooks& CurrentUnitHooks();

// Default radius before the controller picks the ball size (its initial BALL_RADIUS).
constexpr float kDefaultBallRadius = 0.02265625f;

float HookBallRadius();
bool HookEffectSoundOn();
// Through the hook by its clip name, else straight to the sound manager by its kind.
void HookPlayEffect(SoundManager::EffectType effect, float delay);
