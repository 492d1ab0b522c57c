#include "platform/render/sprite_atlas.h"

#include <SDL2/SDL_image.h>

#include <spdlog/spdlog.h>

#include "platform/engine/resources.h"

namespace zv {

SpriteAtlas::~SpriteAtlas() {
  for (auto& [name, image] : cache_) {
    if (image.texture != nullptr && image.texture != placeholder_)
      SDL_DestroyTexture(image.texture);
  }
  if (placeholder_ != nullptr) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* SpriteAtlas::Placeholder() {
  if (placeholder_ == nullptr) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  return placeholder_;
}

bool SpriteAtlas::Exists(const std::string& name) {
  return !Get(name).placeholder;
}

const SpriteImage& SpriteAtlas::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  SpriteImage image;
  for (const char* ext : {".svg", ".png"}) {
    auto path = resources_.Find("sprites/" + name + ext);
    if (!path) continue;
    SDL_Surface* surface = IMG_Load(path->c_str());
    if (surface == nullptr) {
      spdlog::error("sprite \"{}\" cannot be read: {}", name, IMG_GetError());
      break;
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.size = {float(surface->w), float(surface->h)};
    SDL_FreeSurface(surface);
    if (image.texture != nullptr) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    break;
  }
  if (image.texture == nullptr) {
    if (missing_.insert(name).second)
      spdlog::warn("sprite \"{}\" is missing; drawing a placeholder", name);
    image.texture = Placeholder();
    image.size = {32, 32};
    image.placeholder = true;
  }
  return cache_.emplace(name, image).first->second;
}

}  // namespace zv
