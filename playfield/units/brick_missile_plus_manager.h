#pragma once
// The brick-pass and missile-plus effect: shown by the stage building, released by the
// controller (the "brick_pass" copy also releases itself through its clip effect).
#include "platform/engine/component.h"

namespace zv {
class Sprite;
}

class BrickMissilePlusManager : public zv::Component {
 public:
  zv::Ref<zv::Node> particle_pang, particle_casting, particle_glow, particle_ring, particle_linein;
  zv::Ref<zv::Sprite> _uisprite;

  void Awake() override;
  void StartPass();
  void Destroy();
  // Simulation speed of the five particle systems: `_value` + 1.
  void ChagneTime(float _value);
};
