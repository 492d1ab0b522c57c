#pragma once
// Plays one clip at a time on its own mixer channel: play (from the start), a start scheduled
// some real seconds ahead, stop, volume, looping, and the playback position. Play state is
// kept by the source itself from the frame clock, so it is exact in tests and silent runs.
#include <memory>

#include "platform/engine/component.h"

namespace zv {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool play_on_awake = false;
  bool play_on_enable = false;  // plays from the start each time its node is shown

  // Template fields: "clip" (a resource name such as "Audio/sound_reward"), "loop",
  // "play_on_awake", "play_on_enable", "volume".
  void Deserialize(FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void PlayDelayed(float seconds);
  void Stop();
  // Playing or scheduled, and not past the end of a non-looping clip.
  bool is_playing() const;
  // Seconds since the sound started (0 while scheduled or in the frame it started).
  float time() const;
  float volume() const { return volume_; }
  void set_volume(float v);
  int plays() const { return plays_; }  // how often a sound was started

 private:
  void StartChannel();
  double Now() const;
  int channel_ = -1;
  float volume_ = 1.0f;
  bool playing_ = false;
  bool channel_started_ = false;
  double start_ = 0.0;
  int plays_ = 0;
};

}  // namespace zv
