#pragma once
// Named animation clips on a node: each clip has tracks that move, scale, turn, fade, tint or
// show/hide the node or a child found by path, with linearly interpolated keys, plus named
// events at given times. Clips come from the template ("clips": [...]) or from files
// resources/anims/<name>.json ("clip_files"). Clips run on scaled time unless told otherwise.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/ui_kinds.h"

namespace zv {

enum class AnimWrap { Once, Loop, PingPong, ClampForever };
enum class AnimProperty { Position, Scale, Rotation, Alpha, Color, Active };

struct AnimKey {
  float time = 0.0f;
  float v[4] = {0, 0, 0, 0};
};

struct AnimTrack {
  std::string path;  // "" for the node itself
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimKey> keys;  // sorted by time
};

struct AnimEvent {
  float time = 0.0f;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // the last key's time unless given
  AnimWrap wrap = AnimWrap::Once;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;

  // From {"name", "wrap", "length", "tracks": [{"path", "property", "keys": [[t, v...]]}],
  // "events": [[t, "name"]]}; false with a message on bad input.
  static bool FromJson(const Json& json, AnimationClip& out, std::string& error);
};

struct AnimationState {
  std::string name;
  float time = 0.0f;
  float speed = 1.0f;
  bool enabled = false;  // playing: started by Animation::Play only
  float length() const { return clip ? clip->length : 0.0f; }
  std::shared_ptr<const AnimationClip> clip;
};

class Animation : public Component {
 public:
  static constexpr uint32_t kKind = kAnimationKind;
  using KindClass = Animation;
  Animation() { add_kind_bits(kKind); }
  std::string default_clip;
  bool play_automatically = true;
  bool ignore_time_scale = false;
  // Plays the default clip from its start each time the node is shown again (a star that
  // pops in every time it appears).
  bool restart_on_enable = false;
  std::vector<std::function<void(const std::string& event)>> on_event;
  std::vector<std::function<void(const std::string& clip)>> on_finished;

  int execution_order() const override { return 10000; }
  void Deserialize(FieldReader& f) override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

  void AddClip(std::shared_ptr<const AnimationClip> clip);
  bool HasClip(const std::string& name) const { return states_.count(name) != 0; }
  // Starts a clip from its current time (stopping the others); false when unknown.
  bool Play(const std::string& name);
  bool Play() { return Play(default_clip); }
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool is_playing() const;
  // The state of a clip (time and speed can be set), null when unknown.
  AnimationState* State(const std::string& name);
  // Applies every playing clip at its time.
  void Sample();
  void Advance(float delta);

 private:
  void Apply(const AnimationState& state, float time);
  // The node a track of the clip moves (null for none), as Find finds it. The answers for one
  // clip are kept while the nodes under this one stay as they were: a track's path was looked
  // up name by name every frame.
  Node* TrackTarget(const AnimationClip& clip, size_t track);
  const AnimationClip* targets_clip_ = nullptr;
  uint64_t targets_version_ = 0;
  std::vector<Node*> targets_;
  std::vector<std::pair<std::string, std::string>> pending_files_;
  std::map<std::string, AnimationState> states_;
  // False when no clip plays: a board's hundred resting bricks then cost a frame one test each
  // instead of a walk over their clips.
  bool may_play_ = false;
};

}  // namespace zv
