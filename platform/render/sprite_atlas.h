#pragma once
// Sprites by name from resources/sprites/<name>.svg (or .png), loaded once and kept for the
// run. A missing sprite gives a magenta placeholder and is logged once by name.
//
// For a renderer that scales in software, a sprite can also be had at the exact pixel size it
// is drawn at (an SVG rasterised again at that size, a nine-sliced frame composed once), so a
// frame copies pixels instead of scaling them. A size is made once it has been asked for twice;
// sizes that change every frame (a tween) keep drawing the natural picture scaled, and so do
// sizes far larger than the output.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/engine/math.h"

namespace zv {

class Resources;

// A colour (ARGB bytes) multiplied into a made picture as the renderer's colour and alpha
// modulation would multiply it into each copy; the software blitters copy an unmodulated
// picture several times faster.
using Tint = uint32_t;
constexpr Tint kUntinted = 0xFFFFFFFFu;
Tint TintOf(const SDL_Color& c);

struct SpriteImage {
  SDL_Texture* texture = nullptr;
  Vec2 size;  // natural size in reference units (pixels for a sized image)
  bool placeholder = false;
  // Every pixel the same opaque colour: drawn as a filled rectangle.
  std::optional<Color> solid;
  Tint tint = kUntinted;  // the colour multiplied into the pixels
};

// A nine-sliced frame at one pixel size: the source border (left, bottom, right, top) in the
// picture's own pixels and the border it gets on screen in output pixels.
struct SliceSize {
  int width = 0, height = 0;
  std::array<int, 4> source_border{};
  std::array<int, 4> border{};
  auto operator<=>(const SliceSize&) const = default;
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

  // The sprite rasterised at width × height output pixels, or null while that size has not
  // been asked for before (draw the natural picture then). With a tint, the picture has it
  // multiplied in; until that one is made, the untinted one of the size if it is there (see
  // SpriteImage::tint).
  const SpriteImage* Sized(const std::string& name, int width, int height, Tint tint = kUntinted);
  // The nine-sliced sprite composed at one size, or null as for Sized.
  const SpriteImage* Sliced(const std::string& name, const SliceSize& slice, Tint tint = kUntinted);
  // Ages the sized images; ones not drawn lately go when there are many.
  void BeginFrame();
  size_t sized_count() const { return sized_.size(); }
  size_t made_count() const { return made_; }
  // How many times made pictures were released (a drawn frame may hold them).
  uint64_t releases() const { return releases_; }

  static constexpr size_t kMaxSized = 384;
  static constexpr int kMaxMadePerFrame = 24;

 private:
  struct Source {
    SDL_Surface* surface = nullptr;  // ARGB8888, natural size
    std::string svg_path;            // empty for a PNG
  };
  struct SizedEntry {
    SpriteImage image;
    uint64_t used = 0;
    int asks = 0;
  };
  using SizedKey = std::tuple<std::string, int, int, bool, SliceSize, Tint>;

  SDL_Texture* Placeholder();
  const SpriteImage* Made(const SizedKey& key);
  bool WorthMaking(int width, int height) const;
  SDL_Surface* Rasterise(const std::string& name, int width, int height);
  SDL_Surface* Compose(const std::string& name, const SliceSize& slice);
  SDL_Texture* ToTexture(SDL_Surface* surface);

  SDL_Renderer* renderer_;
  const Resources& resources_;
  std::map<std::string, SpriteImage> cache_;
  std::map<std::string, Source> sources_;
  std::map<SizedKey, SizedEntry> sized_;
  std::set<std::string> missing_;
  SDL_Texture* placeholder_ = nullptr;
  uint64_t frame_ = 0;
  int made_this_frame_ = 0;
  size_t made_ = 0;
  uint64_t releases_ = 0;
};

// Whether every pixel of an ARGB8888 surface is the same opaque colour (and which).
std::optional<Color> SolidColour(SDL_Surface* surface);

}  // namespace zv
