/*
 * Controls the sprite and particles of a pooled effect: StartPass makes the sprite opaque, and
 * Destroy fades it almost out before releasing the node.
 */
#include "playfield/units/brick_missile_plus_manager.h"

#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_pools.h"

namespace {
constexpr float kParkedAlpha = 1.0f / 255.0f;
}

void BrickMissilePlusManager::Awake() {
  zv::Node* n = node();
  _uisprite = n->GetComponent<zv::Sprite>();
  // Without this child the five particle references stay empty, and ChagneTime passes over them.
  if (n->Find("Particle pang_01") == nullptr) return;
  particle_pang = n->Find("Particle pang_01");
  particle_casting = n->Find("Particle pang_01/Particle casting_01");
  particle_glow = n->Find("Particle pang_01/Particle casting_01/Particle glow_01");
  particle_ring = n->Find("Particle pang_01/Particle casting_01/Particle ring_01");
  particle_linein = n->Find("Particle pang_01/Particle casting_01/Particle linein_01");
}

void BrickMissilePlusManager::StartPass() {
  if (zv::Sprite* s = _uisprite.get()) s->set_alpha(1.0f);
}

void BrickMissilePlusManager::Destroy() {
  // The alpha is lowered on the way out, so a reused copy stays nearly invisible until StartPass.
  if (zv::Sprite* s = _uisprite.get()) s->set_alpha(kParkedAlpha);
  ReleaseUnit(UnitPool::Main, *node());
}

// A value of 0 gives speed 1, and 0.5 gives 1.5.
void BrickMissilePlusManager::ChagneTime(float _value) {
  for (const auto& p :
       {particle_pang, particle_casting, particle_glow, particle_ring, particle_linein}) {
    if (zv::Node* n = p.get()) unit_anim::SetParticleSimulationSpeed(n, _value + 1.0f);
  }
}
