/*
 * Plays a pooled effect's clip and gives the copy back by timer. Awake settles the run time and
 * the sound node, then each OnEnable starts the default clip and, unless the effect loops, a
 * release routine. A looping effect stays until Stop or Destroy is called. release_routine_ holds
 * the id of the pending release, with 0 for none, and every path that ends the wait resets it.
 */
#include "playfield/units/non_visual_effect.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_name.h"

namespace {
constexpr float kShortestRun = 0.1f;
constexpr float kBrickPassRun = 2.0f;

void SetVolumeBySetting(zv::Node* sound) {
  if (sound != nullptr) unit_anim::SetSoundVolume(sound, HookEffectSoundOn() ? 1.0f : 0.0f);
}
}  // namespace

void ClipEffect::Deserialize(zv::FieldReader& f) {
  f.Read("maxDuration", maxDuration);
  f.Read("isLooping", isLooping);
}

void ClipEffect::Awake() {
  zv::Node* n = node();
  animations = n;
  const std::string name(TemplateNameOf(n->name()));
  // These templates take the length of the clip that shares their name, in place of the loaded
  // maxDuration.
  if (name == "ingame_fx_start" || name == "Block_3bomb" || name == "Block_X" ||
      name == "Block_Y" || name == "Bomb") {
    maxDuration = unit_anim::ClipLength(n, name);
  } else if (name == "brick_pass") {
    maxDuration = kBrickPassRun;
  }
  // Raises short or zero times to 0.1 s, so a loaded 0.05 becomes 0.1.
  maxDuration = std::max(maxDuration, kShortestRun);
  if (unit_anim::HasSound(n)) m_playsound = n;
}

void ClipEffect::OnEnable() {
  // Destroy switched the sound off; a new use hears it again.
  if (zv::Node* sound = m_playsound.get()) unit_anim::SetSoundEnabled(sound, true);
  unit_anim::PlayDefaultClip(animations.get());
  if (isLooping) {
    isStopped = false;
    return;
  }
  isStopped = true;
  release_routine_ = StartRoutine(ReleaseAfter(maxDuration));
}

void ClipEffect::OnDisable() {
  // Parking the copy ends the release timer of its last use, so it cannot cut the next one short.
  release_routine_ = 0;
}

bool ClipEffect::release_pending() const {
  // The id alone is not proof, so the engine is asked whether the routine still runs.
  return release_routine_ != 0 && zv::Engine::current().routines().IsRunning(release_routine_);
}

void ClipEffect::Stop() {
  // The clip is not cut off: release follows after maxDuration. A release already under way keeps
  // its time, so repeated calls do not postpone it.
  if (release_pending()) return;
  release_routine_ = StartRoutine(ReleaseAfter(maxDuration));
}

void ClipEffect::Destroy() {
  if (zv::Node* sound = m_playsound.get()) unit_anim::SetSoundEnabled(sound, false);
  // Ends a pending timer when called early, so that it cannot release the copy a second time.
  if (release_routine_ != 0) StopRoutine(release_routine_);
  release_routine_ = 0;
  ReleaseUnit(pool(), *node());
}

void ClipEffect::CheckSound() {
  SetVolumeBySetting(m_playsound.get());
}

void ClipEffect::PlayAni(std::string_view aniname) {
  unit_anim::PlayClip(animations.get(), aniname);
}

zv::Routine ClipEffect::ReleaseAfter(float seconds) {
  co_await zv::WaitSeconds{seconds};
  // Cleared first, or Destroy would stop the very routine it is running in.
  release_routine_ = 0;
  Destroy();
}

void NonVisualEffect::Awake() {
  ClipEffect::Awake();
  // Effects without this child have no letter sounds, and their five references stay empty.
  if (node()->Find("Labe") == nullptr) return;
  const char* letters[] = {"Labe/Label_1_s", "Labe/Label_2_t", "Labe/Label_3_a", "Labe/Label_4_r",
                           "Labe/Label_5_t"};
  zv::Ref<zv::Node>* slots[] = {&m_childsound_1, &m_childsound_2, &m_childsound_3, &m_childsound_4,
                                &m_childsound_5};
  for (int i = 0; i < 5; ++i) {
    zv::Node* letter = node()->Find(letters[i]);
    // A letter that is missing or silent leaves its slot empty, which CheckSound2 passes over.
    if (letter != nullptr && unit_anim::HasSound(letter)) *slots[i] = letter;
  }
}

void NonVisualEffect::CheckSound2() {
  for (const auto& letter :
       {m_childsound_1, m_childsound_2, m_childsound_3, m_childsound_4, m_childsound_5})
    SetVolumeBySetting(letter.get());
}
