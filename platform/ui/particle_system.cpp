/*
 * Simulates particles in the node's local units and draws each one as a quad. Play rewinds the
 * emission clock and wakes LateUpdate, which ages and moves the live particles, then emits new
 * ones from the bursts and the rate, and rests once emission has ended and the last particle is
 * gone. Stop ends emission only, while Clear drops the live particles and leaves emission running.
 * Awake seeds the random source, so the same settings, calls and time steps repeat the same
 * effect.
 */
#include "platform/ui/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace zv {

void ParticleSystem::Deserialize(FieldReader& f) {
  Widget::Deserialize(f);
  f.Read("sprite", sprite);
  f.Read("duration", duration);
  f.Read("looping", looping);
  f.Read("play_on_awake", play_on_awake);
  std::vector<float> range;
  // A single number sets both ends of the range; a missing or empty list leaves the defaults.
  auto pair = [&](const char* key, float& lo, float& hi) {
    range.clear();
    if (!f.Read(key, range) || range.empty()) return;
    lo = range[0];
    hi = range.size() > 1 ? range[1] : range[0];
  };
  pair("lifetime", lifetime_min, lifetime_max);
  pair("speed", speed_min, speed_max);
  pair("size", size_min, size_max);
  f.Read("end_size", end_size);
  f.Read("angle", angle);
  f.Read("spread", spread);
  f.Read("radius", radius);
  f.Read("gravity", gravity);
  f.Read("spin", spin);
  f.Read("rate", rate);
  if (const Json* b = f.Raw("bursts"); b != nullptr && b->is_array()) {
    for (const auto& e : *b) {
      if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number())
        bursts.push_back({e[0].get<float>(), e[1].get<int>()});
    }
  }
  f.Read("start_color", start_color);
  f.Read("end_color", end_color);
  f.Read("max_particles", max_particles);
  int s = static_cast<int>(seed);
  if (f.Read("seed", s)) seed = static_cast<uint64_t>(s);
}

void ParticleSystem::Awake() {
  random_.Seed(seed);
  if (play_on_awake) Play();
}

// Restarts emission without removing live particles. The bursts are sorted because Simulate walks
// them with one index and stops at the first that is not yet due.
void ParticleSystem::Play() {
  playing_ = true;
  WakeLateUpdate();
  time_ = 0.0f;
  emit_carry_ = 0.0f;
  next_burst_ = 0;
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Particles beyond max_particles are dropped, not postponed. The order of the random draws is part
// of the result: moving one changes what a given seed looks like.
void ParticleSystem::Emit(int count) {
  constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
    Particle p;
    const float a = (angle + random_.Range(-spread / 2, spread / 2)) * kDeg;
    const float speed = random_.Range(speed_min, speed_max);
    p.vel = {std::cos(a) * speed, std::sin(a) * speed};
    if (radius > 0.0f) {
      // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
      // the radius, and that inner disc holds a quarter of the area.
      const float r = radius * std::sqrt(random_.Range(0.0f, 1.0f));
      const float t = random_.Range(0.0f, 360.0f) * kDeg;
      p.pos = {std::cos(t) * r, std::sin(t) * r};
    }
    // The lower bound keeps the age / life division in Draw away from zero.
    p.life = std::max(0.01f, random_.Range(lifetime_min, lifetime_max));
    p.size = random_.Range(size_min, size_max);
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = spin * (random_.Range(0, 2) == 0 ? -1.0f : 1.0f);
    particles_.push_back(p);
  }
}

void ParticleSystem::LateUpdate() {
  Simulate(Engine::current().time().delta);
  // Spent, it has nothing to do until the next Play: a pooled effect's system waits parked.
  if (!IsAlive()) RestLateUpdate();
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Moved and the spent ones dropped in one pass, in order.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    // The position uses the velocity already changed by gravity. Particles emitted further down
    // start moving in the next step.
    p.vel += gravity * dt;
    p.pos += p.vel * dt;
    p.rotation += p.spin * dt;
    if (!(p.age >= p.life)) particles_[kept++] = p;
  }
  particles_.resize(kept);
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  // The index passes each burst as it is handled, so none repeats within a cycle, and a long step
  // can fire several.
  while (next_burst_ < bursts.size() && bursts[next_burst_].time <= time_) {
    if (bursts[next_burst_].time >= before || before == 0.0f) Emit(bursts[next_burst_].count);
    ++next_burst_;
  }
  if (rate > 0.0f) {
    // Only the part of the step inside the duration emits, and fractions carry over. At rate 80
    // and a step of 1/64 s, 1.25 is added: one particle leaves, 0.25 stays, and the fourth step
    // emits two.
    emit_carry_ += rate * std::min(dt, std::max(0.0f, duration - before));
    const int n = static_cast<int>(emit_carry_);
    emit_carry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (time_ >= duration) {
    if (looping) {
      // The overshoot is kept: a 1 s cycle that reaches 1.03 goes on at 0.03, and a burst at 0
      // fires now, in the same step.
      time_ -= duration;
      next_burst_ = 0;
      while (next_burst_ < bursts.size() && bursts[next_burst_].time <= time_) {
        Emit(bursts[next_burst_].count);
        ++next_burst_;
      }
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::Draw(DrawContext& ctx, const UiRoot& root) {
  if (particles_.empty()) return;
  const float alpha = FinalAlpha();
  if (alpha <= 0.0f) return;
  SDL_Texture* texture = sprite.empty() ? nullptr : ctx.sprites.Get(sprite).texture;
  const Vec2 s = root.ReferenceScaleOf(*node());
  for (const auto& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // With size 10, end_size 0.2 and half the life gone, this gives 10 * (1 - 0.4) = 6.
    const float size = p.size * (1.0f + (end_size - 1.0f) * t);
    Color c{start_color.r + (end_color.r - start_color.r) * t,
            start_color.g + (end_color.g - start_color.g) * t,
            start_color.b + (end_color.b - start_color.b) * t,
            start_color.a + (end_color.a - start_color.a) * t};
    c.r *= color.r;
    c.g *= color.g;
    c.b *= color.b;
    c.a *= alpha;
    // Positions are stored relative to the node and transformed at drawing, so live particles
    // follow a moving node.
    const Vec2 at = root.ToReference(node()->TransformPoint(Vec3(p.pos)));
    // A mirrored node has a negative scale, and the quad needs positive sizes.
    ctx.renderer.DrawQuad(texture, nullptr, at, {size * std::fabs(s.x), size * std::fabs(s.y)},
                          texture != nullptr ? p.rotation : 0.0f, c);
  }
}

}  // namespace zv
