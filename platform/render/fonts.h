#pragma once
// Fonts found through fontconfig, opened once per size. Text is drawn with a fallback chain:
// each character uses the first font of the chain that has a glyph for it, so one label can
// mix Latin, Cyrillic, CJK, Thai, Devanagari and Arabic.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct TextImage {
  SDL_Texture* texture = nullptr;
  Vec2 size;
};

class Fonts {
 public:
  explicit Fonts(SDL_Renderer* renderer);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The default chain: Latin/Cyrillic first, then CJK, Arabic, Thai, Devanagari.
  static std::vector<std::string> DefaultFamilies();
  // File and face index of a family, from fontconfig; empty when none is installed.
  static std::pair<std::string, int> Locate(const std::string& family);

  // One line of white text (colour it with texture modulation); cached by text and size.
  const TextImage& Render(const std::string& utf8, int pixel_size);
  // Width of one line in pixels at a size.
  int MeasureWidth(const std::string& utf8, int pixel_size);
  bool available() const { return !chain_.empty(); }

 private:
  static constexpr size_t kMaxCachedTexts = 1024;
  struct Face {
    std::string file;
    int index = 0;
  };
  TTF_Font* Open(size_t face, int size);
  size_t FaceFor(TTF_Font* const* fonts, uint32_t codepoint, int size);
  SDL_Surface* RenderSurface(const std::string& utf8, int size);

  SDL_Renderer* renderer_;
  std::vector<Face> chain_;
  std::map<std::pair<size_t, int>, TTF_Font*> open_;
  std::map<std::pair<std::string, int>, TextImage> cache_;
};

// Splits UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);

}  // namespace zv
