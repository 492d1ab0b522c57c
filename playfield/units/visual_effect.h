#pragma once
// Pooled particle effects that release themselves after their longest particle run.
#include <vector>

#include "platform/engine/component.h"
#include "playfield/units/unit_pools.h"

// What both particle effects share: the particle systems of the copy, the release timer and
// the pool the copy goes back to.
class ParticleEffect : public zv::Component {
 public:
  std::vector<zv::Ref<zv::Node>> particles;
  float maxDuration = 0.0f;
  bool isLooping = false;
  bool isStopped = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(zv::FieldReader& f) override;

  // Schedules the release after maxDuration, once.
  void Stop();
  // Releases at once.
  void Destroy();
  bool release_pending() const;

 protected:
  virtual UnitPool pool() const = 0;

 private:
  zv::Routine ReleaseAfter(float seconds);
  void CancelRelease();
  zv::RoutineId release_routine_ = 0;
};

// Whole-board attack, ball purchase, turn cancel and the stars of the stage-clear screen.
class VisualEffect : public ParticleEffect {
 public:
  zv::Ref<zv::Node> m_playsound;  // the node of its sound source, or none

  void Awake() override;
  // Its sound at volume 1 when effect sounds are on, else 0.
  void CheckSound();

 protected:
  UnitPool pool() const override { return UnitPool::Main; }
};
