/*
 * Loads sounds by resource name and works out how long they last. Load goes through SDL_mixer when
 * the audio device opens, and otherwise reads the file with SDL only to measure it, leaving the
 * chunk null. Shared puts a cache by name in front of Load, and ReleaseShared empties it.
 */
#include "platform/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <map>

#include <spdlog/spdlog.h>

#include "platform/audio/audio_device.h"
#include "platform/engine/resources.h"

namespace zv {

AudioClip::~AudioClip() {
  if (chunk_ != nullptr && SDL_WasInit(SDL_INIT_AUDIO) != 0) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const Resources& resources, const std::string& name) {
  // The first file found decides: a .wav that cannot be read returns null without a try at the
  // .ogg.
  for (const char* ext : {".wav", ".ogg"}) {
    auto path = resources.Find(name + ext);
    if (!path) continue;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // Keeps the part after the last slash, "click" for "ui/click"; without a slash, npos + 1 wraps
    // to 0 and the whole name stays.
    clip->name_ = name.substr(name.find_last_of('/') + 1);
    AudioDevice& device = AudioDevice::Get();
    if (device.Open()) {
      clip->chunk_ = Mix_LoadWAV(path->c_str());
      if (clip->chunk_ == nullptr) {
        spdlog::error("sound {} cannot be read: {}", path->string(), Mix_GetError());
        return nullptr;
      }
      // The mixer has converted the samples to the device's format, so the device's figures apply,
      // not the file's. At 44100 Hz in stereo a frame is 4 bytes, and 176400 bytes last 1 second.
      const int frame_bytes = 2 * device.channels();  // 16-bit samples
      clip->length_ = float(clip->chunk_->alen) / float(frame_bytes * device.frequency());
      return clip;
    }
    // Silent run: only the length is needed.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path->c_str(), &spec, &buffer, &bytes) == nullptr) {
      spdlog::error("sound {} cannot be read: {}", path->string(), SDL_GetError());
      return nullptr;
    }
    // Here the samples are still in the file's own format: 44100 bytes of 8-bit mono at 22050 Hz
    // give 2 seconds.
    const int frame_bytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    clip->length_ =
        frame_bytes > 0 && spec.freq > 0 ? float(bytes) / float(frame_bytes * spec.freq) : 0.0f;
    SDL_FreeWAV(buffer);
    return clip;
  }
  return nullptr;
}

namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& SharedClips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

}  // namespace

void AudioClip::ReleaseShared() {
  // Clips still held elsewhere live on until their last owner lets go.
  SharedClips().clear();
}

std::shared_ptr<AudioClip> AudioClip::Shared(const Resources& resources, const std::string& name) {
  auto& cache = SharedClips();
  auto it = cache.find(name);
  // A null result is stored as well, so a failed name is neither searched for nor logged again.
  if (it == cache.end()) it = cache.emplace(name, Load(resources, name)).first;
  return it->second;
}

}  // namespace zv
