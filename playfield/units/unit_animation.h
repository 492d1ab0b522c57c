#pragma once
// The few things units ask of a node's animation clips, tweens and particle systems, in one
// place so that the units read the same whichever toolkit component carries them. A node
// without the component answers "nothing playing" and ignores the calls, which is how a unit
// treats a template without that optional part.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {
class Animation;
struct AnimationState;
class Node;
}  // namespace zv

namespace unit_anim {

// Named clips of the node's own animation component.
bool HasClips(const zv::Node* node);
bool HasClip(const zv::Node* node, std::string_view clip);
void PlayClip(zv::Node* node, std::string_view clip);
void PlayClipQueued(zv::Node* node, std::string_view clip);    // after the running clip
void PlayClipBackward(zv::Node* node, std::string_view clip);  // from its end to its start
void StopClips(zv::Node* node);
// Plays the component's default clip from its start when the template asks for autoplay (a
// pooled copy shown anew).
void PlayDefaultClip(zv::Node* node);
void RestartClipComponent(zv::Node* node);  // switch the component off and on
bool IsClipPlaying(const zv::Node* node, std::string_view clip);
bool IsAnyClipPlaying(const zv::Node* node);
float ClipTime(const zv::Node* node, std::string_view clip);
void SetClipTime(zv::Node* node, std::string_view clip, float seconds);
void SetClipSpeed(zv::Node* node, std::string_view clip, float speed);
float ClipLength(const zv::Node* node, std::string_view clip);  // 0 when there is no such clip

// One named clip of a node's animation, looked up on first use and kept while that node's
// animation lives: a unit that plays the same clip on every hit asks for it by name once. A clip
// not found yet (its file loads when the animation starts) is looked up again next time.
class ClipHandle {
 public:
  explicit ClipHandle(std::string_view clip) : name_(clip) {}
  const std::string& name() const { return name_; }
  // The clip's state on `node`'s animation; null when the node has no such clip.
  zv::AnimationState* Find(const zv::Node* node);
  zv::Animation* animation() const { return animation_.get(); }

 private:
  std::string name_;
  const zv::Node* node_ = nullptr;
  zv::Ref<zv::Animation> animation_;
  zv::AnimationState* state_ = nullptr;
};
bool IsClipPlaying(const zv::Node* node, ClipHandle& clip);
// Plays the clip again from its start at speed 1 unless it is playing short of its end (a
// brick's damage flash, on every hit); false when it was left running.
bool RestartClipUnlessRunning(zv::Node* node, ClipHandle& clip);
// Plays the clip from its start at speed 1.
void RestartClip(zv::Node* node, ClipHandle& clip);

// Alpha and scale tweens on the node.
enum class TweenKind { Alpha, Scale };
bool HasTween(const zv::Node* node, TweenKind kind);
void SetTweenEnabled(zv::Node* node, TweenKind kind, bool enabled);
void ResetTweenToStart(zv::Node* node, TweenKind kind);
void PlayTweenForward(zv::Node* node, TweenKind kind);
void FinishTween(zv::Node* node, TweenKind kind);  // jump to the end value
bool IsTweenRunning(const zv::Node* node, TweenKind kind);
float TweenDuration(const zv::Node* node, TweenKind kind);  // 0 without a tween
void SetScaleTween(zv::Node* node, zv::Vec3 from, zv::Vec3 to, float duration);

// The node's particle system.
struct ParticleTiming {
  float duration = 0.0f;
  float start_delay = 0.0f;     // the start-delay multiplier
  float start_lifetime = 0.0f;  // the start-lifetime multiplier
  bool looping = false;
};
bool HasParticles(const zv::Node* node);
// Every node at or under `root` that carries a particle system, in tree order.
void CollectParticleNodes(zv::Node* root, std::vector<zv::Node*>& out);
ParticleTiming GetParticleTiming(const zv::Node* node);
void PlayParticles(zv::Node* node);
void StopParticles(zv::Node* node);
// Clears and plays again a system that plays when shown (a pooled copy taken anew).
void RestartParticles(zv::Node* node);
void RewindParticles(zv::Node* node);  // back to time 0
void SetParticleEmission(zv::Node* node, bool on);
void SetParticleSimulationSpeed(zv::Node* node, float speed);
void SetParticleStartColor(zv::Node* node, zv::Color color);
void SetParticleStartRotation(zv::Node* node, float radians);
void SetParticleShapeRotationZ(zv::Node* node, float degrees);

}  // namespace unit_anim

namespace unit_anim {

// The node's sound source.
bool HasSound(const zv::Node* node);
void SetSoundEnabled(zv::Node* node, bool enabled);
void SetSoundVolume(zv::Node* node, float volume);
void PlaySound(zv::Node* node);

}  // namespace unit_anim
