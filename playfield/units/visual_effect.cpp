/*
 * Plays a pooled particle effect and hands the copy back to its pool when it is over. Awake
 * measures the longest run among the particle systems; OnEnable restarts them and, unless one
 * loops, starts a timer of that length. A looping effect runs on until Stop starts the timer or
 * Destroy releases it at once. release_routine_ holds the timer's id, with 0 for none.
 */
#include "playfield/units/visual_effect.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"

namespace {
constexpr float kShortestRun = 0.1f;
}

void ParticleEffect::Deserialize(zv::FieldReader& f) {
  f.Read("maxDuration", maxDuration);
}

void ParticleEffect::Awake() {
  std::vector<zv::Node*> found;
  unit_anim::CollectParticleNodes(node(), found);
  particles.assign(found.begin(), found.end());
  for (zv::Node* system : found) {
    const unit_anim::ParticleTiming t = unit_anim::GetParticleTiming(system);
    isLooping = isLooping || t.looping;
    // The deserialized value is a lower limit: with 1 stored, a system of 0.5 duration, 0.2 delay
    // and 1 lifetime raises it to 1.7.
    maxDuration = std::max(maxDuration, t.duration + t.start_delay + t.start_lifetime);
  }
  maxDuration = std::max(maxDuration, kShortestRun);
}

void ParticleEffect::OnEnable() {
  for (const auto& system : particles) unit_anim::RestartParticles(system.get());
  unit_anim::PlayDefaultClip(node());
  if (isLooping) {
    isStopped = false;  // stays until Stop or Destroy
    return;
  }
  isStopped = true;
  CancelRelease();
  release_routine_ = StartRoutine(ReleaseAfter(maxDuration));
}

void ParticleEffect::OnDisable() {
  release_routine_ = 0;  // a parked copy has no pending release
}

bool ParticleEffect::release_pending() const {
  return release_routine_ != 0 && zv::Engine::current().routines().IsRunning(release_routine_);
}

void ParticleEffect::Stop() {
  // A one-shot effect already has its timer from OnEnable, so Stop neither restarts nor lengthens
  // it.
  if (release_pending()) return;
  release_routine_ = StartRoutine(ReleaseAfter(maxDuration));
}

void ParticleEffect::Destroy() {
  // Otherwise the timer could release the copy a second time.
  CancelRelease();
  ReleaseUnit(pool(), *node());
}

zv::Routine ParticleEffect::ReleaseAfter(float seconds) {
  co_await zv::WaitSeconds{seconds};
  release_routine_ = 0;
  ReleaseUnit(pool(), *node());
}

void ParticleEffect::CancelRelease() {
  if (release_routine_ != 0) StopRoutine(release_routine_);
  release_routine_ = 0;
}

void VisualEffect::Awake() {
  ParticleEffect::Awake();
  if (unit_anim::HasSound(node())) m_playsound = node();
}

void VisualEffect::CheckSound() {
  if (zv::Node* sound = m_playsound.get())
    unit_anim::SetSoundVolume(sound, HookEffectSoundOn() ? 1.0f : 0.0f);
}
