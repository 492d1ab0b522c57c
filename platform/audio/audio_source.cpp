/*
 * Turns play requests into sound on a mixer channel, while the play state is worked out from the
 * engine's clock and not from the mixer. Play and PlayDelayed set start_ and wake LateUpdate,
 * which starts a scheduled sound once its time has come, clears playing_ when the clip has run
 * out, and rests when there is nothing left to follow. StartChannel is the one place that counts
 * and records a start.
 */
#include "platform/audio/audio_source.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"

namespace zv {

double AudioSource::Now() const {
  Engine* e = Engine::current_or_null();
  return e != nullptr ? e->time().realtime : 0.0;
}

void AudioSource::Deserialize(FieldReader& f) {
  std::string name;
  if (f.Read("clip", name) && !name.empty()) {
    if (Engine* e = Engine::current_or_null()) clip = AudioClip::Shared(e->resources(), name);
  }
  f.Read("loop", loop);
  f.Read("play_on_awake", play_on_awake);
  f.Read("play_on_enable", play_on_enable);
  float v = volume_;
  if (f.Read("volume", v)) set_volume(v);
}

void AudioSource::Awake() {
  if (play_on_awake && clip) Play();
}

void AudioSource::OnEnable() {
  if (play_on_enable && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  WakeLateUpdate();
  start_ = Now();
  channel_started_ = false;
  StartChannel();
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip) return;
  playing_ = true;
  WakeLateUpdate();
  // A negative delay counts as zero; with a positive one StartChannel waits for the first
  // LateUpdate at or past start_.
  start_ = Now() + std::max(0.0f, seconds);
  channel_started_ = false;
  if (seconds <= 0.0f) StartChannel();
}

void AudioSource::StartChannel() {
  channel_started_ = true;
  ++plays_;
  AudioDevice& device = AudioDevice::Get();
  device.RecordPlay(clip->name());
  // The start is already counted and recorded by now, so a silent run leaves the same trace.
  if (!device.is_open() || clip->chunk() == nullptr) return;
  if (channel_ < 0) channel_ = device.AllocateChannel();
  // Volume 0 to 1 maps onto the mixer's 0 to 128, so 0.5 becomes 64.
  Mix_Volume(channel_, static_cast<int>(std::lround(std::clamp(volume_, 0.0f, 1.0f) * 128)));
  Mix_PlayChannel(channel_, clip->chunk(), loop ? -1 : 0);
}

void AudioSource::Stop() {
  playing_ = false;
  channel_started_ = false;
  // is_open is only a stored flag, so SDL is also asked whether its audio subsystem is still up.
  if (channel_ >= 0 && AudioDevice::Get().is_open() && SDL_WasInit(SDL_INIT_AUDIO) != 0)
    Mix_HaltChannel(channel_);
}

bool AudioSource::is_playing() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return Now() - start_ < clip->length();
}

float AudioSource::time() const {
  if (!playing_ || !clip) return 0.0f;
  const double t = Now() - start_;
  if (t <= 0.0) return 0.0f;
  // 7.5 seconds into a looping 3 second clip is position 1.5.
  if (loop && clip->length() > 0.0f) return static_cast<float>(std::fmod(t, clip->length()));
  return static_cast<float>(std::min<double>(t, clip->length()));
}

void AudioSource::set_volume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (channel_ >= 0 && AudioDevice::Get().is_open())
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * 128)));
}

void AudioSource::LateUpdate() {
  if (playing_ && !channel_started_ && Now() >= start_) StartChannel();
  if (playing_ && !is_playing()) playing_ = false;
  if (!playing_) RestLateUpdate();  // until the next Play
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  AudioDevice::Get().FreeChannel(channel_);
  channel_ = -1;
}

}  // namespace zv
