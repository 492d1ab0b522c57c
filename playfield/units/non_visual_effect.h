#pragma once
// Pooled clip-driven effects that release themselves after their clip: the start banner, the
// clearing after a continue, bomb blasts and row and column beams, and the brick pass.
#include "platform/engine/component.h"
#include "playfield/units/unit_pools.h"

#include <string_view>

class ClipEffect : public zv::Component {
 public:
  zv::Ref<zv::Node> animations;   // the node whose clips drive the effect
  zv::Ref<zv::Node> m_playsound;  // the node of its sound source, or none
  float maxDuration = 0.0f;
  bool isLooping = false;
  bool isStopped = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(zv::FieldReader& f) override;

  void Stop();
  // Its sound is switched off, then the copy goes back to its pool at once.
  void Destroy();
  void CheckSound();
  void PlayAni(std::string_view aniname);
  bool release_pending() const;

 protected:
  virtual UnitPool pool() const = 0;

 private:
  zv::Routine ReleaseAfter(float seconds);
  zv::RoutineId release_routine_ = 0;
};

class NonVisualEffect : public ClipEffect {
 public:
  // The five letters of the start banner, when the copy has a child "Labe".
  zv::Ref<zv::Node> m_childsound_1, m_childsound_2, m_childsound_3, m_childsound_4, m_childsound_5;

  void Awake() override;
  void CheckSound2();

 protected:
  UnitPool pool() const override { return UnitPool::Main; }
};

class NonVisualEffect_Effect_Item : public ClipEffect {
 protected:
  UnitPool pool() const override { return UnitPool::EffectItem; }
};
