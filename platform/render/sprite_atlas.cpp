/*
 * Loads pictures by name, turns them into SDL textures and keeps further textures made at the
 * exact pixel size, slicing and tint a caller asks for. Get fills two stores: the natural texture
 * goes to cache_, its pixels to sources_. Sized and Sliced call Get first, so that Made can later
 * build from those pixels through Rasterise or Compose. A null result from either means that no
 * such texture is ready and the caller has to draw another way, for instance with the natural
 * picture. BeginFrame must run once per frame: it renews the budget for making textures and drops
 * stale ones.
 */
#include "platform/render/sprite_atlas.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/engine/resources.h"

namespace zv {

namespace {

// Start value for the ask counter of a picture that failed to build. It lies so far below zero
// that counting further asks does not reach the threshold of 2 in Made, so the failed work is not
// repeated.
constexpr int kNeverMade = std::numeric_limits<int>::min() / 2;

// Takes ownership of its argument: the surface comes back as it is or is freed after conversion.
// Null passes through, so a failed load can be handed in directly.
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// A copy of `source` scaled to exactly width × height (nearest pixel), or `source` itself when
// it has that size already.
SDL_Surface* ToExactSize(SDL_Surface* source, int width, int height) {
  if (source == nullptr || (source->w == width && source->h == height)) return source;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out != nullptr) {
    // With blending off, alpha is copied along with the colour; blending onto the empty target
    // would alter half-transparent pixels.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(source, nullptr, out, nullptr);
  }
  SDL_FreeSurface(source);
  return out;
}

// Multiplies the tint into every pixel of an ARGB8888 surface, rounding as SDL's modulation.
void MultiplyTint(SDL_Surface* surface, Tint tint) {
  // Each channel becomes value * tint / 255 in whole numbers, the fraction dropped: 200 with tint
  // 128 gives 25600 / 255 = 100. A tint channel of 255 leaves its channel unchanged.
  const Uint32 ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
  for (int y = 0; y < surface->h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      row[x] = (((p >> 24) * ta / 255) << 24) | ((((p >> 16) & 0xFF) * tr / 255) << 16) |
               ((((p >> 8) & 0xFF) * tg / 255) << 8) | ((p & 0xFF) * tb / 255);
    }
  }
}

}  // namespace

// Packs the bytes in ARGB8888 order, the layout MultiplyTint takes apart: r 255, g 128, b 0, a 255
// gives 0xFFFF8000.
Tint TintOf(const SDL_Color& c) {
  return (Tint(c.a) << 24) | (Tint(c.r) << 16) | (Tint(c.g) << 8) | Tint(c.b);
}

// Gives a colour when all pixels are equal and fully opaque, and nothing otherwise. Other pixel
// formats are turned down because the shifts below assume ARGB8888.
std::optional<Color> SolidColour(SDL_Surface* surface) {
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      surface->w <= 0 || surface->h <= 0)
    return std::nullopt;
  const auto* row0 = static_cast<const Uint32*>(surface->pixels);
  const Uint32 first = row0[0];
  if ((first >> 24) != 0xFF) return std::nullopt;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are found by pitch, which counts bytes and may exceed width * 4.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if (row[x] != first) return std::nullopt;
    }
  }
  return Color{((first >> 16) & 0xFF) / 255.0f, ((first >> 8) & 0xFF) / 255.0f,
               (first & 0xFF) / 255.0f, 1.0f};
}

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too. Several cache entries can share the placeholder, so it is skipped in the loop and destroyed
// once at the end.
SpriteAtlas::~SpriteAtlas() {
  for (auto& [name, image] : cache_) {
    if (image.texture != nullptr && image.texture != placeholder_)
      SDL_DestroyTexture(image.texture);
  }
  for (auto& [key, entry] : sized_) {
    if (entry.image.texture != nullptr) SDL_DestroyTexture(entry.image.texture);
  }
  for (auto& [name, source] : sources_) SDL_FreeSurface(source.surface);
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

SDL_Texture* SpriteAtlas::ToTexture(SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

bool SpriteAtlas::Exists(const std::string& name) {
  return !Get(name).placeholder;
}

// The result is cached whatever happens, so a name that failed keeps its placeholder and the disk
// is not searched again. The .svg is preferred; the .png is tried when no .svg is found, not when
// one is found but cannot be read.
const SpriteImage& SpriteAtlas::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  SpriteImage image;
  for (const char* ext : {".svg", ".png"}) {
    auto path = resources_.Find("sprites/" + name + ext);
    if (!path) continue;
    // One pixel format for every picture, the one the frame is drawn in.
    SDL_Surface* surface = ToArgb(IMG_Load(path->c_str()));
    if (surface == nullptr) {
      spdlog::error("sprite \"{}\" cannot be read: {}", name, IMG_GetError());
      break;
    }
    image.texture = ToTexture(surface);
    image.size = {float(surface->w), float(surface->h)};
    image.solid = SolidColour(surface);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);  // it is only ever copied from
    // sources_ owns the surface from here on. The path is kept for an SVG alone; an empty one
    // tells Rasterise to scale the pixels instead.
    sources_[name] = {surface, std::strcmp(ext, ".svg") == 0 ? path->string() : std::string()};
    break;
  }
  if (image.texture == nullptr) {
    if (missing_.insert(name).second)
      spdlog::warn("sprite \"{}\" is missing; drawing a placeholder", name);
    image.texture = Placeholder();
    image.size = {32, 32};
    image.placeholder = true;
    // A colour may already be set here if the picture loaded but its texture could not be created.
    image.solid.reset();
  }
  return cache_.emplace(name, image).first->second;
}

const SpriteImage* SpriteAtlas::Sized(const std::string& name, int width, int height, Tint tint) {
  const SpriteImage& natural = Get(name);
  if (width <= 0 || height <= 0 || natural.placeholder) return nullptr;
  // At its own size and colour the natural picture is the same picture.
  if (tint == kUntinted && width == int(natural.size.x) && height == int(natural.size.y))
    return nullptr;
  // The empty slice keeps keys of plain pictures uniform, so equal requests meet in one entry.
  return Made({name, width, height, false, SliceSize{}, tint});
}

const SpriteImage* SpriteAtlas::Sliced(const std::string& name, const SliceSize& slice, Tint tint) {
  if (slice.width <= 0 || slice.height <= 0 || Get(name).placeholder) return nullptr;
  return Made({name, slice.width, slice.height, true, slice, tint});
}

// Both sides must be within twice the output: for an output 720 wide, 1440 passes and 1441 does
// not. If the output size cannot be read, the picture is allowed.
bool SpriteAtlas::WorthMaking(int width, int height) const {
  // A picture far larger than the output (a bar stretched off the screen) would cost more
  // memory than scaling the part in view saves.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return true;
  return width <= 2 * w && height <= 2 * h;
}

const SpriteImage* SpriteAtlas::Made(const SizedKey& key) {
  if (!WorthMaking(std::get<1>(key), std::get<2>(key))) return nullptr;
  SizedEntry& entry = sized_[key];
  // Marked before any early return, so an entry still waiting to be built also counts as in use
  // and keeps its asks.
  entry.used = frame_;
  if (entry.image.texture != nullptr) return &entry.image;
  const auto& [name, width, height, sliced, slice, tint] = key;
  if (++entry.asks < 2 || made_this_frame_ >= kMaxMadePerFrame) {
    // A colour passing by (a fade) draws from the untinted picture of the size.
    if (tint == kUntinted) return nullptr;
    // The untinted key has its own ask count. With a new tint every frame, each tinted key stays
    // at one ask while the untinted one reaches two and is built. The recursion ends there, as an
    // untinted key returns null above.
    return Made({name, width, height, sliced, slice, kUntinted});
  }
  // Counted before the attempt, so failed builds use up the frame's budget as well.
  ++made_this_frame_;
  ++made_;
  SDL_Surface* surface = sliced ? Compose(name, slice) : Rasterise(name, width, height);
  if (surface == nullptr) {
    entry.asks = kNeverMade;
    return nullptr;
  }
  if (tint != kUntinted) MultiplyTint(surface, tint);
  entry.image.tint = tint;
  entry.image.texture = ToTexture(surface);
  entry.image.size = {float(surface->w), float(surface->h)};
  SDL_FreeSurface(surface);
  if (entry.image.texture == nullptr) {
    entry.asks = kNeverMade;
    return nullptr;
  }
  return &entry.image;
}

// Returns a new surface the caller must free, or null on failure. The stored source stays
// untouched, which matters because Made writes the tint into the result.
SDL_Surface* SpriteAtlas::Rasterise(const std::string& name, int width, int height) {
  auto it = sources_.find(name);
  if (it == sources_.end()) return nullptr;
  const Source& source = it->second;
  if (source.svg_path.empty()) {
    // ToExactSize frees what it is given, so it gets a copy and not the surface sources_ owns.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(source.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    return ToExactSize(copy, width, height);
  }
  // Rasterise at the larger of the two scales (the loader keeps the aspect), then fit the other
  // side: a picture drawn in its own aspect comes out exact.
  SDL_RWops* file = SDL_RWFromFile(source.svg_path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  // For a 100×50 source asked for at 200×60 the scales are 2.0 and 1.2, so width leads: the SVG is
  // drawn at 200×100 and then squeezed to 60 high. Taking the larger scale means the second step
  // shrinks and does not enlarge.
  const bool by_width =
      float(width) / float(source.surface->w) >= float(height) / float(source.surface->h);
  SDL_Surface* raster = IMG_LoadSizedSVG_RW(file, by_width ? width : 0, by_width ? 0 : height);
  SDL_RWclose(file);
  return ToExactSize(ToArgb(raster), width, height);
}

// Cuts source and target into a 3×3 grid and scales each cell onto its counterpart, so borders
// keep their set thickness while the middle stretches.
SDL_Surface* SpriteAtlas::Compose(const std::string& name, const SliceSize& slice) {
  auto it = sources_.find(name);
  if (it == sources_.end()) return nullptr;
  SDL_Surface* source = it->second.surface;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, slice.width, slice.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  const auto& sb = slice.source_border;  // left, bottom, right, top
  const auto& db = slice.border;
  // Surface rows run top-down.
  const int sx[4] = {0, sb[0], source->w - sb[2], source->w};
  // The top border comes first here, at index 3. A source 40 high with top 10 and bottom 6 is cut
  // at 0, 10, 34 and 40.
  const int sy[4] = {0, sb[3], source->h - sb[1], source->h};
  const int dx[4] = {0, db[0], slice.width - db[2], slice.width};
  const int dy[4] = {0, db[3], slice.height - db[1], slice.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SDL_Rect from{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_Rect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      // A zero border, or borders that meet or overlap, leave cells without area; these are
      // skipped.
      if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      SDL_BlitScaled(source, &from, out, &to);
    }
  }
  return out;
}

void SpriteAtlas::BeginFrame() {
  ++frame_;
  made_this_frame_ = 0;
  if (sized_.size() <= kMaxSized) return;
  for (auto it = sized_.begin(); it != sized_.end();) {
    // An entry used in frame 10 survives the start of frame 11 and can go at the start of frame
    // 12. Pointers from Sized or Sliced must therefore not be kept across frames without asking
    // again.
    if (it->second.used + 1 < frame_) {
      if (it->second.image.texture != nullptr) {
        SDL_DestroyTexture(it->second.image.texture);
        ++releases_;
      }
      // Erasing also forgets the ask count, so a picture marked as failed may be tried again
      // later.
      it = sized_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zv
