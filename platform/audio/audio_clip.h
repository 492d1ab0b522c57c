#pragma once
// A sound loaded once from resources "<name>.wav" (or .ogg); its length is known even when the
// mixer is closed, so play state works in silent runs.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace zv {

class Resources;

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Null when no file of that name exists or it cannot be read (logged).
  static std::shared_ptr<AudioClip> Load(const Resources& resources, const std::string& name);
  // The same, loaded once per name for the whole run (a missing name is remembered too).
  static std::shared_ptr<AudioClip> Shared(const Resources& resources, const std::string& name);
  // Lets go of the clips Shared keeps. A clip frees its sound only while SDL's audio runs, so
  // this comes before SDL_Quit.
  static void ReleaseShared();

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip() = default;
  std::string name_;
  float length_ = 0.0f;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace zv
