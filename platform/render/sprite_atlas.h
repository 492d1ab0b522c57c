#pragma once
// Sprites by name from resources/sprites/<name>.svg (or .png), loaded once and kept for the
// run. A missing sprite gives a magenta placeholder and is logged once by name.
#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <string>

#include "platform/engine/math.h"

namespace zv {

class Resources;

struct SpriteImage {
  SDL_Texture* texture = nullptr;
  Vec2 size;  // natural size in reference units
  bool placeholder = false;
};

class SpriteAtlas {
 public:
  SpriteAtlas(SDL_Renderer* renderer, const Resources& resources)
      : renderer_(renderer), resources_(resources) {}
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  const SpriteImage& Get(const std::string& name);
  bool Exists(const std::string& name);
  const std::set<std::string>& missing() const { return missing_; }

 private:
  SDL_Texture* Placeholder();

  SDL_Renderer* renderer_;
  const Resources& resources_;
  std::map<std::string, SpriteImage> cache_;
  std::set<std::string> missing_;
  SDL_Texture* placeholder_ = nullptr;
};

}  // namespace zv
