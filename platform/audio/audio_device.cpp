/*
 * Opens the mixer once for the whole program, hands out its channel numbers and keeps a trace of
 * the sounds played. Open has to succeed before sound comes out, but the other methods also work
 * without it: they keep their own records and leave the mixer alone. ALSA's error messages are
 * caught on the way and added to the log line about the outcome.
 */
#include "platform/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"

namespace zv {

namespace {

// The sound library prints its own errors to stderr while SDL looks for a device (eight lines
// on a machine without a sound card). They are kept back; the first one goes into the single
// line the game logs about its audio.
struct AlsaComplaints {
  int count = 0;
  std::string first;
};
AlsaComplaints& Complaints() {
  static AlsaComplaints complaints;
  return complaints;
}

extern "C" void KeepAlsaError(const char* file, int line, const char* function, int err,
                              const char* format, ...) {
  AlsaComplaints& c = Complaints();
  // Later messages are only counted; the first one is kept as text.
  if (c.count++ > 0) return;
  char text[256];
  va_list args;
  va_start(args, format);
  // A message longer than the buffer is cut to 255 characters and still ends properly.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  c.first = std::string(text) + (err != 0 ? std::string(": ") + snd_strerror(err) : "");
  (void)file, (void)line, (void)function;
}

std::string AlsaNote() {
  const AlsaComplaints& c = Complaints();
  if (c.count == 0) return "";
  return fmt::format(" (the sound library reported {} error{}, first: {})", c.count,
                     c.count == 1 ? "" : "s", c.first);
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  static AudioDevice device;
  return device;
}

bool AudioDevice::Open() {
  if (tried_) return open_;
  // Set before the attempt, so a failure is final: later calls return false without trying or
  // logging again.
  tried_ = true;
  // Installed before SDL starts its audio, since the search for a device is what sets off the
  // messages.
  snd_lib_error_set_handler(KeepAlsaError);
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no audio ({}){}; the game runs silent", SDL_GetError(), AlsaNote());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    spdlog::warn("cannot open the mixer ({}){}; the game runs silent", Mix_GetError(), AlsaNote());
    return false;
  }
  if (Complaints().count > 0) spdlog::debug("audio found{}", AlsaNote());
  Uint16 format = 0;
  // Asks what was really opened, which may differ from the request; clip lengths are worked out
  // from these figures.
  Mix_QuerySpec(&frequency_, &format, &channels_);
  // Drops the mixer's default channels, so that AllocateChannel can add them one at a time as they
  // are needed.
  Mix_AllocateChannels(0);
  open_ = true;
  spdlog::info("audio: {} Hz, {} channels, driver {}", frequency_, channels_,
               SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

void AudioDevice::PauseOutput() {
  // Recorded even when no device is open, so the flag follows the request and not the mixer.
  output_paused_ = true;
  if (!open_ || SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  // -1 stands for all channels; music is separate and needs its own call.
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void AudioDevice::ResumeOutput() {
  output_paused_ = false;
  if (!open_ || SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

int AudioDevice::AllocateChannel() {
  // Freed numbers are reused before the mixer grows, the latest first: after 3 and then 5 are
  // freed, the next caller gets 5. Without a device the numbers are still handed out, so callers
  // need no special case.
  if (!free_.empty()) {
    const int c = free_.back();
    free_.pop_back();
    return c;
  }
  const int c = allocated_++;
  if (open_) Mix_AllocateChannels(allocated_);
  return c;
}

void AudioDevice::FreeChannel(int channel) {
  // A negative number stands for no channel and must not reach the mixer, where -1 would halt them
  // all.
  if (channel < 0) return;
  // Halted before it goes on the free list, so the next owner does not inherit a sound still
  // playing.
  if (open_ && SDL_WasInit(SDL_INIT_AUDIO) != 0) Mix_HaltChannel(channel);
  free_.push_back(channel);
}

void AudioDevice::RecordPlay(const std::string& clip) {
  // A full trace loses its older half in one go, so the entries are not shifted on each new sound.
  if (played_.size() >= kMaxTrace) played_.erase(played_.begin(), played_.begin() + kMaxTrace / 2);
  PlayedSound p;
  p.clip = clip;
  // Without an engine the sound is still recorded, but its frame and time are not filled in.
  if (Engine* e = Engine::current_or_null()) {
    p.frame = e->time().frame_count;
    p.realtime = e->time().realtime;
  }
  played_.push_back(std::move(p));
}

}  // namespace zv
