/*
 * Wraps a node's clips, tweens, particles and sound in free functions that look the component up
 * on each call and do nothing, or return a neutral value, when it is absent. Clips can be played
 * by name, or through a ClipHandle that remembers the state it found. Queued clips wait in a
 * static map shared by all animations, and a finish callback on the animation starts the next one.
 */
#include "playfield/units/unit_animation.h"

#include <deque>
#include <map>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/particle_system.h"
#include "platform/ui/tween.h"

namespace unit_anim {

namespace {

zv::Animation* Clips(const zv::Node* node) {
  return node != nullptr ? node->GetComponent<zv::Animation>() : nullptr;
}

zv::AnimationState* ClipState(const zv::Node* node, std::string_view clip) {
  zv::Animation* a = Clips(node);
  return a != nullptr ? a->State(std::string(clip)) : nullptr;
}

zv::Tweener* Tween(const zv::Node* node, TweenKind kind) {
  if (node == nullptr) return nullptr;
  if (kind == TweenKind::Alpha) return node->GetComponent<zv::TweenAlpha>();
  return node->GetComponent<zv::TweenScale>();
}

zv::AudioSource* Sound(const zv::Node* node) {
  return node != nullptr ? node->GetComponent<zv::AudioSource>() : nullptr;
}

zv::ParticleSystem* Particles(const zv::Node* node) {
  return node != nullptr ? node->GetComponent<zv::ParticleSystem>() : nullptr;
}

// Clips waiting for the running one to end, per animation component.
struct ClipQueue {
  // Tells whether the animation behind the map's raw pointer key is still alive.
  zv::Ref<zv::Animation> owner;
  std::deque<std::string> waiting;
};
std::map<const zv::Animation*, ClipQueue>& Queues() {
  // Entries are not erased, so an address can turn up again with a different animation behind it;
  // the owner check in PlayClipQueued() covers that.
  static std::map<const zv::Animation*, ClipQueue> queues;
  return queues;
}

// Plays a clip forwards from its current time (after a backward run, at the same speed).
void PlayNamed(zv::Animation& a, const std::string& clip) {
  if (zv::AnimationState* s = a.State(clip)) {
    if (s->speed < 0.0f) s->speed = -s->speed;
    a.Play(clip);
  }
}

}  // namespace

bool HasClips(const zv::Node* node) {
  return Clips(node) != nullptr;
}

bool HasClip(const zv::Node* node, std::string_view clip) {
  zv::Animation* a = Clips(node);
  return a != nullptr && a->HasClip(std::string(clip));
}

void PlayClip(zv::Node* node, std::string_view clip) {
  if (zv::Animation* a = Clips(node)) PlayNamed(*a, std::string(clip));
}

void PlayClipQueued(zv::Node* node, std::string_view clip) {
  zv::Animation* a = Clips(node);
  // An unknown clip is dropped here; once queued, it could not play when its turn came.
  if (a == nullptr || !a->HasClip(std::string(clip))) return;
  if (!a->is_playing()) {
    PlayClip(node, clip);
    return;
  }
  auto& queues = Queues();
  auto [it, fresh] = queues.try_emplace(a);
  // The finish callback is added once per live animation. A second one would take two clips from
  // the queue for one ending, while an entry with a dead owner needs a new callback and must lose
  // the old clips.
  if (fresh || !it->second.owner) {
    it->second.owner = a;
    it->second.waiting.clear();
    a->on_finished.push_back([a](const std::string&) {
      auto found = Queues().find(a);
      if (found == Queues().end() || found->second.waiting.empty()) return;
      // Another listener may have started a clip already; the queue then keeps its clips until
      // that one finishes.
      if (a->is_playing()) return;
      const std::string next = found->second.waiting.front();
      found->second.waiting.pop_front();
      if (zv::AnimationState* s = a->State(next)) s->speed = s->speed < 0 ? -s->speed : s->speed;
      a->Play(next);
    });
  }
  it->second.waiting.push_back(std::string(clip));
}

void PlayClipBackward(zv::Node* node, std::string_view clip) {
  zv::Animation* a = Clips(node);
  if (a == nullptr) return;
  const std::string name(clip);
  zv::AnimationState* s = a->State(name);
  if (s == nullptr) return;
  // Keeps the size of the speed and makes it negative: 2 becomes -2, -2 stays, and 0 becomes -1
  // because a speed of 0 would never move.
  s->speed = s->speed > 0.0f ? -s->speed : (s->speed == 0.0f ? -1.0f : s->speed);
  // A backward run counts down, so it has to begin at the clip's end.
  s->time = s->length();
  a->Play(name);
}

void StopClips(zv::Node* node) {
  if (zv::Animation* a = Clips(node)) {
    a->Stop();
    // Without this, clips queued behind the stopped one would start after the next clip that
    // finishes.
    if (auto it = Queues().find(a); it != Queues().end()) it->second.waiting.clear();
  }
}

void PlayDefaultClip(zv::Node* node) {
  zv::Animation* a = Clips(node);
  if (a == nullptr || !a->play_automatically || a->default_clip.empty()) return;
  // PlayNamed() goes on from the clip's current time, so the stop has to come first for a fresh
  // start.
  a->Stop();
  PlayNamed(*a, a->default_clip);
}

void RestartClipComponent(zv::Node* node) {
  if (zv::Animation* a = Clips(node)) {
    a->set_enabled(false);
    a->set_enabled(true);
  }
}

bool IsClipPlaying(const zv::Node* node, std::string_view clip) {
  zv::Animation* a = Clips(node);
  return a != nullptr && a->IsPlaying(std::string(clip));
}

bool IsAnyClipPlaying(const zv::Node* node) {
  zv::Animation* a = Clips(node);
  return a != nullptr && a->is_playing();
}

// The kept state is used only for the same node with its animation still alive, so a new node at
// an old address is looked up again. A failed lookup leaves the state null, which makes the next
// call search again.
zv::AnimationState* ClipHandle::Find(const zv::Node* node) {
  // A state lives as long as its animation: clips are added to it, never taken away.
  if (state_ != nullptr && node == node_ && animation_) return state_;
  zv::Animation* a = Clips(node);
  node_ = node;
  animation_ = a;
  state_ = a != nullptr ? a->State(name_) : nullptr;
  return state_;
}

bool IsClipPlaying(const zv::Node* node, ClipHandle& clip) {
  const zv::AnimationState* s = clip.Find(node);
  return s != nullptr && s->enabled;
}

namespace {
// Needs a successful Find() just before, since the handle's animation is used without a null
// check. Speed 1 replaces whatever SetClipSpeed() or a backward run left.
void PlayFromStart(ClipHandle& clip, zv::AnimationState& s) {
  s.speed = 1.0f;
  s.time = 0.0f;
  clip.animation()->Play(clip.name());
}
}  // namespace

bool RestartClipUnlessRunning(zv::Node* node, ClipHandle& clip) {
  zv::AnimationState* s = clip.Find(node);
  // A missing clip also answers true, so false means strictly that a run was left alone. With a
  // clip of 0.5 seconds, a call at 0.3 returns false and one at 0.5 starts it over.
  if (s == nullptr) return true;
  if (s->enabled && s->time < s->length()) return false;
  PlayFromStart(clip, *s);
  return true;
}

void RestartClip(zv::Node* node, ClipHandle& clip) {
  if (zv::AnimationState* s = clip.Find(node)) PlayFromStart(clip, *s);
}

float ClipTime(const zv::Node* node, std::string_view clip) {
  zv::AnimationState* s = ClipState(node, clip);
  return s != nullptr ? s->time : 0.0f;
}

void SetClipTime(zv::Node* node, std::string_view clip, float seconds) {
  if (zv::AnimationState* s = ClipState(node, clip)) s->time = seconds;
}

void SetClipSpeed(zv::Node* node, std::string_view clip, float speed) {
  if (zv::AnimationState* s = ClipState(node, clip)) s->speed = speed;
}

// A result of 0 can also mean an empty clip; HasClip() tells the two apart.
float ClipLength(const zv::Node* node, std::string_view clip) {
  zv::AnimationState* s = ClipState(node, clip);
  return s != nullptr ? s->length() : 0.0f;
}

bool HasTween(const zv::Node* node, TweenKind kind) {
  return Tween(node, kind) != nullptr;
}

void SetTweenEnabled(zv::Node* node, TweenKind kind, bool enabled) {
  if (zv::Tweener* t = Tween(node, kind)) t->set_enabled(enabled);
}

void ResetTweenToStart(zv::Node* node, TweenKind kind) {
  if (zv::Tweener* t = Tween(node, kind)) t->ResetToBeginning();
}

void PlayTweenForward(zv::Node* node, TweenKind kind) {
  if (zv::Tweener* t = Tween(node, kind)) t->PlayForward();
}

void FinishTween(zv::Node* node, TweenKind kind) {
  if (zv::Tweener* t = Tween(node, kind)) {
    // The end depends on direction: factor 1 for a tween running forward, 0 for one running
    // backward. Disabling it afterwards makes IsTweenRunning() answer false.
    t->set_tween_factor(t->forward() ? 1.0f : 0.0f);
    t->set_enabled(false);
  }
}

bool IsTweenRunning(const zv::Node* node, TweenKind kind) {
  const zv::Tweener* t = Tween(node, kind);
  return t != nullptr && t->is_active_and_enabled();
}

float TweenDuration(const zv::Node* node, TweenKind kind) {
  const zv::Tweener* t = Tween(node, kind);
  return t != nullptr ? t->duration : 0.0f;
}

// Only stores the values; PlayTweenForward() has to follow to set the tween going.
void SetScaleTween(zv::Node* node, zv::Vec3 from, zv::Vec3 to, float duration) {
  if (node == nullptr) return;
  if (auto* t = node->GetComponent<zv::TweenScale>()) {
    t->from = from;
    t->to = to;
    t->duration = duration;
  }
}

bool HasParticles(const zv::Node* node) {
  return Particles(node) != nullptr;
}

// Appends to `out` without clearing it, so several roots can be gathered in one list.
void CollectParticleNodes(zv::Node* root, std::vector<zv::Node*>& out) {
  if (root == nullptr) return;
  std::vector<zv::ParticleSystem*> systems;
  root->GetComponentsInChildren(systems, true);
  for (zv::ParticleSystem* s : systems) out.push_back(s->node());
}

ParticleTiming GetParticleTiming(const zv::Node* node) {
  ParticleTiming t;
  if (const zv::ParticleSystem* p = Particles(node)) {
    t.duration = p->duration;
    // Takes the longest lifetime, so duration plus lifetime also covers the last particles: 1
    // second with lifetimes up to 0.5 gives 1.5.
    t.start_lifetime = p->lifetime_max;
    t.looping = p->looping;
  }
  return t;
}

void PlayParticles(zv::Node* node) {
  if (zv::ParticleSystem* p = Particles(node)) p->Play();
}

void StopParticles(zv::Node* node) {
  if (zv::ParticleSystem* p = Particles(node)) p->Stop();
}

void RestartParticles(zv::Node* node) {
  if (zv::ParticleSystem* p = Particles(node); p != nullptr && p->play_on_awake) {
    // Particles left from the copy's previous use would otherwise show up beside the new ones.
    p->Clear();
    p->Play();
  }
}

void RewindParticles(zv::Node* node) {
  if (zv::ParticleSystem* p = Particles(node)) p->Clear();
}

// Switching on does not start a stopped system; that takes PlayParticles().
void SetParticleEmission(zv::Node* node, bool on) {
  zv::ParticleSystem* p = Particles(node);
  if (p == nullptr) return;
  if (!on) p->Stop();
  // Emission follows play; a playing system emits already.
}

void SetParticleSimulationSpeed(zv::Node* /*node*/, float /*speed*/) {
  // The toolkit's particles run at the frame's scaled time only.
}

void SetParticleStartColor(zv::Node* node, zv::Color color) {
  if (zv::ParticleSystem* p = Particles(node)) {
    p->start_color = color;
    // Same colour with alpha 0, so particles fade out without changing hue: opaque red (1, 0, 0,
    // 1) ends at (1, 0, 0, 0).
    p->end_color = {color.r, color.g, color.b, 0.0f};
  }
}

void SetParticleStartRotation(zv::Node* /*node*/, float /*radians*/) {
  // Pieces start unturned; the emitter's own turn (below) sets their direction.
}

void SetParticleShapeRotationZ(zv::Node* node, float degrees) {
  // Turns the whole node, so its children turn with it; the angle replaces the old one and does
  // not add to it.
  if (node != nullptr) node->set_local_rotation(degrees);
}

bool HasSound(const zv::Node* node) {
  return Sound(node) != nullptr;
}

void SetSoundEnabled(zv::Node* node, bool enabled) {
  if (zv::AudioSource* s = Sound(node)) {
    // Enabling later does not resume the sound; PlaySound() must be called again.
    if (!enabled) s->Stop();
    s->set_enabled(enabled);
  }
}

void SetSoundVolume(zv::Node* node, float volume) {
  if (zv::AudioSource* s = Sound(node)) s->set_volume(volume);
}

void PlaySound(zv::Node* node) {
  if (zv::AudioSource* s = Sound(node); s != nullptr && s->enabled()) s->Play();
}

}  // namespace unit_anim
