#pragma once
// Fonts found through fontconfig, opened once per size. Text is drawn with a fallback chain:
// each character uses the first font of the chain that has a glyph for it, so one label can
// mix Latin, Cyrillic, CJK, Thai, Devanagari and Arabic.
//
// A line is laid out in three steps: FriBidi resolves the embedding levels (Arabic runs right
// to left inside a left-to-right line and the other way round), the line is cut into runs of
// one level, one font and one script, and each run is shaped by HarfBuzz (through SDL_ttf,
// with the run's direction and script set) so Arabic letters join and Indic and Thai marks
// sit on their bases. The runs are then placed in visual order.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct TextImage {
  SDL_Texture* texture = nullptr;
  Vec2 size;
};

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextStyle {
  int pixel_size = 32;
  bool bold = false;
  TextDirection direction = TextDirection::Auto;
};

// One shaped piece of a line: white glyphs, tinted when drawn.
struct TextRun {
  SDL_Texture* texture = nullptr;
  float x = 0.0f;  // left edge, pixels from the line's left
  float y = 0.0f;  // top edge, pixels from the line's top
  Vec2 size;
  int span = 0;                   // index of the input span it came from
  uint64_t* last_used = nullptr;  // its cache entry's last frame of use (see Touch)
};

struct ShapedLine {
  std::vector<TextRun> runs;  // in visual order, left to right
  float width = 0.0f;
  float height = 0.0f;
  bool rtl = false;  // resolved paragraph direction
};

class Fonts {
 public:
  explicit Fonts(SDL_Renderer* renderer);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The default chain: Latin/Cyrillic first, then CJK, Arabic, Thai, Devanagari.
  static std::vector<std::string> DefaultFamilies();
  // File and face index of a family ("Noto Sans", or "Noto Sans:bold"), from fontconfig;
  // empty when none is installed.
  static std::pair<std::string, int> Locate(const std::string& family);
  // Paragraph direction of a text from its first strong character (LeftToRight when none).
  static TextDirection DetectDirection(std::string_view utf8);

  // Lays out one line made of consecutive spans (no line breaks inside). The textures stay
  // valid until the next BeginFrame that trims the cache.
  ShapedLine Shape(const std::vector<std::string_view>& spans, const TextStyle& style);
  // Marks a line shaped before as drawn this frame, as shaping it again would: a caller that
  // keeps its lines while releases() stays the same draws them without shaping them again.
  void Touch(const ShapedLine& line) const {
    for (const TextRun& run : line.runs) *run.last_used = frame_;
  }
  // Width of one line in pixels, shaped as Shape would, without drawing.
  float MeasureWidth(std::string_view utf8, const TextStyle& style);
  // Distance between baselines of two lines at a style.
  float LineHeight(const TextStyle& style);

  // One line of white text as one texture (colour it with texture modulation).
  const TextImage& Render(const std::string& utf8, int pixel_size);
  int MeasureWidth(const std::string& utf8, int pixel_size);

  // Whether some font of the chain has a glyph for the code point.
  bool Provides(uint32_t codepoint);
  // The language key in use ("CN", "TW", "KR", "JP", ...) picks the CJK face that draws Han
  // characters in that language's form.
  void SetLanguage(const std::string& key);
  // Trims the caches between frames (never while a frame is being drawn).
  void BeginFrame();

  bool available() const { return !chain_.empty(); }
  // How many times textures handed out before were released (a drawn frame may hold them).
  uint64_t releases() const { return releases_; }
  // Tells this font cache from one made later at the same address.
  uint64_t serial() const { return serial_; }
  size_t face_count() const { return chain_.size(); }
  // Families of the default chain that are not installed (their scripts may not draw).
  const std::vector<std::string>& missing_families() const { return missing_; }

 private:
  static constexpr size_t kMaxCachedRuns = 2048;
  static constexpr size_t kMaxCachedMeasures = 8192;
  struct Face {
    std::string family;
    std::string file;
    int index = 0;
    std::string bold_file;
    int bold_index = 0;
  };
  struct Run {
    size_t face = 0;
    int level = 0;
    uint32_t script = 0;  // ISO 15924 tag
    int span = 0;
    std::string text;
  };
  using RunKey = std::tuple<std::string, size_t, int, bool, bool, uint32_t>;

  TTF_Font* Open(size_t face, int size, bool bold);
  size_t FaceFor(uint32_t codepoint, int size, bool bold, size_t preferred);
  void Itemize(const std::vector<std::string_view>& spans, const TextStyle& style,
               std::vector<Run>& runs, bool& rtl);
  TTF_Font* Prepare(const Run& run, const TextStyle& style);
  void BuildChain();
  void ClearCaches();

  SDL_Renderer* renderer_;
  std::vector<Face> chain_;
  std::vector<std::string> missing_;
  std::string cjk_family_ = "Noto Sans CJK JP";
  std::map<std::tuple<size_t, int, bool>, TTF_Font*> open_;
  struct CachedRun {
    TextImage image;
    uint64_t used = 0;
  };
  std::map<RunKey, CachedRun> runs_;
  std::map<std::tuple<std::string, int, bool, int>, float> measures_;
  std::map<std::pair<std::string, int>, TextImage> joined_;
  uint64_t frame_ = 0;
  uint64_t releases_ = 0;
  uint64_t serial_ = 0;
};

// Splits UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);
void AppendUtf8(std::string& out, uint32_t codepoint);
// Whether a code point belongs to the character before it (combining marks, joiners), so a
// line may not break in front of it.
bool ContinuesCluster(uint32_t codepoint);

}  // namespace zv
