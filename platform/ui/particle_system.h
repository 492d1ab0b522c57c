#pragma once
// A small particle effect drawn as a widget: sprites emitted from the node (at a rate and in
// bursts), flying out in a cone, pulled by gravity, growing or shrinking and fading over their
// life. Enough for hit sparks, brick bursts, glows and rings. Simulation runs in the node's
// own units on scaled time, with the game's seeded random source.
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/ui/widget.h"

namespace zv {

struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

class ParticleSystem : public Widget {
 public:
  static constexpr uint32_t kKind = kParticleSystemKind;
  using KindClass = ParticleSystem;
  ParticleSystem() { add_kind_bits(kKind); }
  std::string sprite;     // empty: square dots
  float duration = 1.0f;  // seconds of emission per cycle
  bool looping = false;
  bool play_on_awake = true;
  float lifetime_min = 0.5f, lifetime_max = 0.8f;
  float speed_min = 100.0f, speed_max = 200.0f;  // units per second
  float size_min = 12.0f, size_max = 18.0f;
  float end_size = 0.2f;  // size at the end of life, as a factor
  float angle = 90.0f;    // emission direction in degrees (90: up)
  float spread = 360.0f;  // cone width in degrees
  float radius = 0.0f;    // emission from a disc of this radius
  Vec2 gravity;           // units per second²
  float spin = 0.0f;      // degrees per second, random sign
  float rate = 0.0f;      // particles per second
  std::vector<ParticleBurst> bursts;
  Color start_color{1, 1, 1, 1};
  Color end_color{1, 1, 1, 0};
  int max_particles = 200;
  uint64_t seed = 1;

  int execution_order() const override { return 10000; }
  void Deserialize(FieldReader& f) override;
  void Awake() override;
  void LateUpdate() override;
  void Draw(DrawContext& ctx, const UiRoot& root) override;

  void Play();
  void Stop();  // stops emitting; live particles finish their life
  void Clear();
  bool is_playing() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t particle_count() const { return particles_.size(); }
  // Emission plus the longest life: how long one cycle can be seen.
  float longest_run() const { return duration + lifetime_max; }
  void Simulate(float delta);

 private:
  struct Particle {
    Vec2 pos, vel;
    float life = 0, age = 0, size = 0, rotation = 0, spin = 0;
  };
  void Emit(int count);
  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  float time_ = 0.0f;
  float emit_carry_ = 0.0f;
  size_t next_burst_ = 0;
};

}  // namespace zv
