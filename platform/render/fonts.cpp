#include "platform/render/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace zv {

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
  std::string out;
  for (uint32_t cp : codepoints) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> Fonts::DefaultFamilies() {
  return {"Noto Sans",      "Noto Sans CJK JP",     "Noto Sans Arabic",
          "Noto Sans Thai", "Noto Sans Devanagari", "DejaVu Sans"};
}

std::pair<std::string, int> Fonts::Locate(const std::string& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern == nullptr) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::pair<std::string, int> found;
  FcChar8* matched_family = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // fontconfig always answers with something; keep it only when the family really matches.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
      family == reinterpret_cast<const char*>(matched_family) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = {reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

Fonts::Fonts(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    spdlog::error("text engine failed to start: {}", TTF_GetError());
    return;
  }
  for (const auto& family : DefaultFamilies()) {
    auto [file, index] = Locate(family);
    if (file.empty()) {
      spdlog::warn("font \"{}\" is not installed; its scripts may not draw", family);
      continue;
    }
    chain_.push_back({file, index});
  }
  if (chain_.empty()) spdlog::error("no font found; labels will not draw");
}

Fonts::~Fonts() {
  for (auto& [key, image] : cache_) SDL_DestroyTexture(image.texture);
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* Fonts::Open(size_t face, int size) {
  auto key = std::make_pair(face, size);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(chain_[face].file.c_str(), size, chain_[face].index);
  if (font == nullptr) spdlog::error("cannot open font {}: {}", chain_[face].file, TTF_GetError());
  open_[key] = font;
  return font;
}

SDL_Surface* Fonts::RenderSurface(const std::string& utf8, int size) {
  const auto codepoints = DecodeUtf8(utf8);
  // Group consecutive characters by the first face that has them.
  struct Run {
    size_t face;
    std::vector<uint32_t> cps;
  };
  std::vector<Run> runs;
  for (uint32_t cp : codepoints) {
    size_t face = 0;
    for (size_t f = 0; f < chain_.size(); ++f) {
      TTF_Font* font = Open(f, size);
      if (font != nullptr && TTF_GlyphIsProvided32(font, cp)) {
        face = f;
        break;
      }
    }
    // Spaces and marks join the current run so shaping sees whole words.
    if (!runs.empty() && (cp == ' ' || runs.back().face == face)) {
      runs.back().cps.push_back(cp);
    } else {
      runs.push_back({face, {cp}});
    }
  }
  std::vector<SDL_Surface*> parts;
  int width = 0, ascent = 0, descent = 0;
  for (const auto& run : runs) {
    TTF_Font* font = Open(run.face, size);
    if (font == nullptr) continue;
    SDL_Surface* part =
        TTF_RenderUTF8_Blended(font, EncodeUtf8(run.cps).c_str(), SDL_Color{255, 255, 255, 255});
    if (part == nullptr) continue;
    parts.push_back(part);
    width += part->w;
    ascent = std::max(ascent, TTF_FontAscent(font));
    descent = std::max(descent, -TTF_FontDescent(font));
  }
  if (parts.empty()) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(1, width), std::max(1, ascent + descent), 32, SDL_PIXELFORMAT_RGBA32);
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    TTF_Font* font = Open(runs[i].face, size);
    SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
    SDL_Rect dest{x, ascent - TTF_FontAscent(font), parts[i]->w, parts[i]->h};
    SDL_BlitSurface(parts[i], nullptr, out, &dest);
    x += parts[i]->w;
    SDL_FreeSurface(parts[i]);
  }
  return out;
}

const TextImage& Fonts::Render(const std::string& utf8, int pixel_size) {
  static const TextImage kEmpty;
  auto key = std::make_pair(utf8, pixel_size);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (chain_.empty() || utf8.empty() || pixel_size <= 0) return kEmpty;
  SDL_Surface* surface = RenderSurface(utf8, pixel_size);
  if (surface == nullptr) return kEmpty;
  TextImage image;
  image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  image.size = {float(surface->w), float(surface->h)};
  SDL_FreeSurface(surface);
  if (image.texture == nullptr) return kEmpty;
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  if (cache_.size() >= kMaxCachedTexts) {  // counters change every frame; keep memory bounded
    for (auto& [k, old] : cache_) SDL_DestroyTexture(old.texture);
    cache_.clear();
  }
  return cache_.emplace(key, image).first->second;
}

int Fonts::MeasureWidth(const std::string& utf8, int pixel_size) {
  return static_cast<int>(Render(utf8, pixel_size).size.x);
}

}  // namespace zv
