/*
 * Turns UTF-8 text into textures and widths through a chain of fallback fonts. Itemize decodes the
 * spans, resolves their direction, picks a face per character and returns runs in visual order;
 * Shape draws each run into a cached texture, MeasureWidth adds up run widths, and Render joins
 * the runs into one texture. Open fonts, runs, widths and joined images live in maps, and
 * releases_ goes up whenever cached textures are destroyed, so that holders know their pointers
 * are stale. BeginFrame belongs between frames: it advances frame_, by which the age of a run is
 * judged, and trims the caches.
 */
#include "platform/render/fonts.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace zv {

void AppendUtf8(std::string& out, uint32_t cp) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the output valid.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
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

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  // Each pass of the loop uses at least one byte and yields one code point, so the byte count is
  // an upper bound.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned c = s[i];
    // The leading bits of the first byte give the length: 110 starts two bytes, 1110 three, 11110
    // four. Zero marks a byte that cannot start a sequence, such as a stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length check also keeps the loop below from reading past the end when the text stops
    // inside a sequence.
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps only the payload bits: for two bytes it is 0x1F, so 0xC3 gives 3, and the
    // following 0xA9 makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only its first byte is skipped, so that a good character behind it
    // survives: 0xC3 0x41 gives U+FFFD and then 'A'.
    i += ok ? len : 1;
  }
  return out;
}

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
  std::string out;
  for (uint32_t cp : codepoints) AppendUtf8(out, cp);
  return out;
}

std::vector<std::string> Fonts::DefaultFamilies() {
  return {"Noto Sans",      "Noto Sans CJK JP",     "Noto Sans Arabic",
          "Noto Sans Thai", "Noto Sans Devanagari", "DejaVu Sans"};
}

namespace {

// A font configuration of our own, destroyed after use: fontconfig's implicit default one is
// never freed.
struct FontConfig {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FontConfig() = default;
  // A copy would destroy the same configuration twice.
  FontConfig(const FontConfig&) = delete;
  FontConfig& operator=(const FontConfig&) = delete;
  ~FontConfig() {
    if (config != nullptr) FcConfigDestroy(config);
  }
};

std::pair<std::string, int> LocateIn(FcConfig* config, const std::string& family) {
  if (config == nullptr) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (pattern == nullptr) return {};
  // Both substitutions have to come before the match: they fill the pattern with the configured
  // rules and the default values that FcFontMatch expects.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  // A style suffix is left out of the comparison, so "Noto Sans:bold" is checked as "Noto Sans".
  // Without a colon find returns npos and the whole name is kept.
  const std::string wanted = family.substr(0, family.find(':'));
  std::pair<std::string, int> found;
  FcChar8* matched_family = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // fontconfig always answers with something; keep it only when the family really matches.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
      wanted == reinterpret_cast<const char*>(matched_family) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // The strings belong to the matched pattern, so they are copied here, before it is destroyed.
    // The index stays 0 when the pattern names none.
    found = {reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

std::pair<std::string, int> Fonts::Locate(const std::string& family) {
  FontConfig fonts;
  return LocateIn(fonts.config, family);
}

TextDirection Fonts::DetectDirection(std::string_view utf8) {
  const auto cps = DecodeUtf8(utf8);
  if (cps.empty()) return TextDirection::LeftToRight;
  std::vector<FriBidiCharType> types(cps.size());
  fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(cps.data()),
                         static_cast<FriBidiStrIndex>(cps.size()), types.data());
  const FriBidiParType dir =
      fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
  // Text without a strong character, such as digits alone, resolves to neither direction and
  // counts as left to right.
  return dir == FRIBIDI_PAR_RTL ? TextDirection::RightToLeft : TextDirection::LeftToRight;
}

Fonts::Fonts(SDL_Renderer* renderer) : renderer_(renderer) {
  // Shared by all instances, so serials start at 1 and a new cache never repeats the serial of an
  // earlier one.
  static uint64_t made = 0;
  serial_ = ++made;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    spdlog::error("text engine failed to start: {}", TTF_GetError());
    // The chain stays empty, so available() is false and the shaping and measuring calls return
    // empty results.
    return;
  }
  BuildChain();
  if (chain_.empty()) spdlog::error("no font found; labels will not draw");
}

void Fonts::BuildChain() {
  // Static, so the warnings are logged during the first build only and not again at each language
  // change; missing_ is filled every time.
  static bool warned = false;
  chain_.clear();
  missing_.clear();
  auto families = DefaultFamilies();
  for (auto& family : families) {
    // The CJK entry keeps its place in the fallback order; only the regional variant changes.
    if (family.rfind("Noto Sans CJK", 0) == 0) family = cjk_family_;
  }
  FontConfig fonts;
  for (const auto& family : families) {
    auto [file, index] = LocateIn(fonts.config, family);
    if (file.empty()) {
      if (!warned) spdlog::warn("font \"{}\" is not installed; its scripts may not draw", family);
      missing_.push_back(family);
      continue;
    }
    // When no bold file is found bold_file stays empty, and Open thickens the regular face
    // instead.
    auto [bold_file, bold_index] = LocateIn(fonts.config, family + ":bold");
    chain_.push_back({family, file, index, bold_file, bold_index});
  }
  warned = true;
}

Fonts::~Fonts() {
  ClearCaches();
}

void Fonts::ClearCaches() {
  // Counted before the textures go, so a line kept by a caller is known to be stale and its run
  // pointers are not used again.
  ++releases_;
  for (auto& [key, run] : runs_) SDL_DestroyTexture(run.image.texture);
  runs_.clear();
  for (auto& [key, image] : joined_) SDL_DestroyTexture(image.texture);
  joined_.clear();
  measures_.clear();
  for (auto& [key, font] : open_) {
    // A font that failed to open is stored as null.
    if (font != nullptr) TTF_CloseFont(font);
  }
  open_.clear();
}

void Fonts::SetLanguage(const std::string& key) {
  // Any other key, "JP" included, takes the Japanese forms.
  const std::string family = key == "CN"   ? "Noto Sans CJK SC"
                             : key == "TW" ? "Noto Sans CJK TC"
                             : key == "KR" ? "Noto Sans CJK KR"
                                           : "Noto Sans CJK JP";
  // Setting the same language again must not throw away the caches.
  if (family == cjk_family_) return;
  cjk_family_ = family;
  // The cache keys hold face indices into chain_. They have to be dropped before the rebuild,
  // since the same index may then mean another font.
  ClearCaches();
  BuildChain();
}

void Fonts::BeginFrame() {
  ++frame_;
  if (runs_.size() > kMaxCachedRuns) {
    // Texts that change every frame (counters, timers) would otherwise fill memory.
    ++releases_;
    for (auto it = runs_.begin(); it != runs_.end();) {
      // Runs drawn in the previous frame stay: when frame_ is 10, a run last used in 9 is kept and
      // one from 8 is released. The cache may therefore stay above its limit if that many runs are
      // in use.
      if (it->second.used + 1 < frame_) {
        SDL_DestroyTexture(it->second.image.texture);
        it = runs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Joined images carry no frame of last use, so all of them go at once and are drawn again on
  // demand.
  if (joined_.size() > kMaxCachedRuns) {
    ++releases_;
    for (auto& [key, image] : joined_) SDL_DestroyTexture(image.texture);
    joined_.clear();
  }
  // Widths hold no textures, so releases_ need not change here.
  if (measures_.size() > kMaxCachedMeasures) measures_.clear();
}

TTF_Font* Fonts::Open(size_t face, int size, bool bold) {
  auto key = std::make_tuple(face, size, bold);
  // A null from an earlier failure is returned as well, so a broken font file is tried and logged
  // once per size and weight, not on every call. The face must be a valid index into chain_.
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const Face& f = chain_[face];
  const bool own_bold = bold && !f.bold_file.empty();
  TTF_Font* font = own_bold ? TTF_OpenFontIndex(f.bold_file.c_str(), size, f.bold_index)
                            : TTF_OpenFontIndex(f.file.c_str(), size, f.index);
  if (font == nullptr) {
    spdlog::error("cannot open font {}: {}", f.file, TTF_GetError());
  } else if (bold && !own_bold) {
    // Without a bold file of its own the regular face is thickened by SDL_ttf.
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  open_[key] = font;
  return font;
}

bool Fonts::Provides(uint32_t codepoint) {
  for (size_t f = 0; f < chain_.size(); ++f) {
    // Only glyph coverage matters here, so one fixed size serves for all queries and its fonts
    // stay in open_.
    TTF_Font* font = Open(f, 16, false);
    if (font != nullptr && TTF_GlyphIsProvided32(font, codepoint)) return true;
  }
  return false;
}

size_t Fonts::FaceFor(uint32_t cp, int size, bool bold, size_t preferred) {
  // Passing chain_.size() as the preferred face means no preference, and the search goes straight
  // to chain order.
  if (preferred < chain_.size()) {
    TTF_Font* font = Open(preferred, size, bold);
    if (font != nullptr && TTF_GlyphIsProvided32(font, cp)) return preferred;
  }
  for (size_t f = 0; f < chain_.size(); ++f) {
    TTF_Font* font = Open(f, size, bold);
    if (font != nullptr && TTF_GlyphIsProvided32(font, cp)) return f;
  }
  // No font has the glyph. The first face is used anyway, so that the character still belongs to a
  // run that can be drawn.
  return 0;
}

namespace {

bool IsMark(hb_unicode_funcs_t* funcs, uint32_t cp) {
  const auto cat = hb_unicode_general_category(funcs, cp);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Characters that take the font of their neighbour so shaping sees whole words.
bool FollowsNeighbour(hb_unicode_funcs_t* funcs, uint32_t cp) {
  return cp == ' ' || cp == 0x200C || cp == 0x200D || cp == 0x00A0 || IsMark(funcs, cp);
}

uint32_t ScriptTag(hb_script_t script) {
  return static_cast<uint32_t>(hb_script_to_iso15924_tag(script));
}

}  // namespace

bool ContinuesCluster(uint32_t cp) {
  // Spaces are absent here, unlike in FollowsNeighbour: they take their neighbour's font, but a
  // line may break at them.
  return cp == 0x200C || cp == 0x200D || IsMark(hb_unicode_funcs_get_default(), cp);
}

void Fonts::Itemize(const std::vector<std::string_view>& spans, const TextStyle& style,
                    std::vector<Run>& runs, bool& rtl) {
  runs.clear();
  std::vector<uint32_t> cps;
  std::vector<int> span_of;
  for (size_t s = 0; s < spans.size(); ++s) {
    for (uint32_t cp : DecodeUtf8(spans[s])) {
      // The result is one line, so breaks and tabs are laid out as spaces.
      if (cp == '\n' || cp == '\r' || cp == '\t') cp = ' ';
      cps.push_back(cp);
      // Keeps the span of each code point, since direction and script are resolved over the joined
      // text and a run must still name its source.
      span_of.push_back(static_cast<int>(s));
    }
  }
  const auto n = static_cast<FriBidiStrIndex>(cps.size());
  // Set before the early return, so that an empty line also reports the direction asked for.
  rtl = style.direction == TextDirection::RightToLeft;
  if (n == 0) return;

  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  const auto* str = reinterpret_cast<const FriBidiChar*>(cps.data());
  fribidi_get_bidi_types(str, n, types.data());
  fribidi_get_bracket_types(str, n, types.data(), brackets.data());
  // FRIBIDI_PAR_ON leaves the choice to FriBidi, which writes the resolved direction back into
  // base.
  FriBidiParType base = style.direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : style.direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                        : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0) {
    std::fill(levels.begin(), levels.end(), FriBidiLevel(0));  // treat as plain LTR
    base = FRIBIDI_PAR_LTR;
  }
  rtl = base == FRIBIDI_PAR_RTL;

  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  std::vector<uint32_t> scripts(n);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    hb_script_t sc = hb_unicode_script(funcs, cps[i]);
    // Punctuation, digits and combining marks have no script of their own and take the one before,
    // so "ab, cd" is not cut at the comma.
    if (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED || sc == HB_SCRIPT_UNKNOWN) sc = last;
    scripts[i] = sc == HB_SCRIPT_INVALID ? 0 : ScriptTag(sc);
    last = sc;
  }
  // Leading neutral characters take the script that follows them.
  for (FriBidiStrIndex i = n - 1; i > 0; --i) {
    // Walking backwards carries the script over several leading neutrals. In text with no script
    // at all the tags stay 0, and Prepare then sets none.
    if (scripts[i - 1] == 0) scripts[i - 1] = scripts[i];
  }

  // An index past the chain stands for "no previous face", so a leading space or mark starts an
  // ordinary search.
  size_t prev_face = chain_.size();
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    const uint32_t cp = cps[i];
    const size_t face = FaceFor(cp, style.pixel_size, style.bold,
                                FollowsNeighbour(funcs, cp) ? prev_face : chain_.size());
    prev_face = face;
    const int level = levels[i];
    // Face, level and script must be uniform for one shaping call. The span also splits runs, so
    // each can be traced to the input it came from.
    if (!runs.empty() && runs.back().face == face && runs.back().level == level &&
        runs.back().script == scripts[i] && runs.back().span == span_of[i]) {
      AppendUtf8(runs.back().text, cp);
    } else {
      Run run{face, level, scripts[i], span_of[i], {}};
      AppendUtf8(run.text, cp);
      runs.push_back(std::move(run));
    }
  }

  // Visual order: reverse every stretch at or above each odd level, highest first.
  int max_level = 0, min_odd = 255;
  // Without an odd level min_odd stays 255, and the reordering loop below is not entered.
  for (const auto& r : runs) {
    max_level = std::max(max_level, r.level);
    if (r.level % 2 == 1) min_odd = std::min(min_odd, r.level);
  }
  // Runs A B C D at levels 0 1 2 1 are untouched by level 2, where C stands alone, and level 1
  // reverses the last three into A D C B. Only whole runs move; the order of letters inside a run
  // follows from the direction set in Prepare.
  for (int lev = max_level; lev >= min_odd && lev > 0; --lev) {
    size_t i = 0;
    while (i < runs.size()) {
      if (runs[i].level < lev) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= lev) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
}

TTF_Font* Fonts::Prepare(const Run& run, const TextStyle& style) {
  TTF_Font* font = Open(run.face, style.pixel_size, style.bold);
  if (font == nullptr) return nullptr;
  // Open hands out one shared font per face, size and weight, so the direction left by an earlier
  // run has to be replaced before each shaping.
  TTF_SetFontDirection(font, run.level % 2 == 1 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  if (run.script != 0) {
    // The tag packs four letters, highest byte first: 0x41726162 unpacks to "Arab".
    char tag[5] = {static_cast<char>(run.script >> 24), static_cast<char>(run.script >> 16),
                   static_cast<char>(run.script >> 8), static_cast<char>(run.script), 0};
    TTF_SetFontScriptName(font, tag);
  }
  return font;
}

ShapedLine Fonts::Shape(const std::vector<std::string_view>& spans, const TextStyle& style) {
  ShapedLine line;
  if (chain_.empty() || style.pixel_size <= 0) return line;
  std::vector<Run> runs;
  Itemize(spans, style, runs, line.rtl);
  // Baselines follow the first font of the chain, so a line of Arabic or Thai sits where a
  // line of Latin would; taller scripts reach a little above the line.
  int ascent = 0, descent = 0;
  if (TTF_Font* primary = Open(0, style.pixel_size, style.bold)) {
    ascent = TTF_FontAscent(primary);
    // SDL_ttf gives the descent as a negative number below the baseline; here it is a positive
    // height.
    descent = -TTF_FontDescent(primary);
  }
  float x = 0.0f;
  for (const auto& run : runs) {
    // The key holds what changes the glyph image. The span is left out, so equal text in two spans
    // shares one texture, and colour is not needed because the glyphs are white.
    RunKey key{run.text, run.face, style.pixel_size, style.bold, run.level % 2 == 1, run.script};
    auto it = runs_.find(key);
    if (it == runs_.end()) {
      CachedRun cached;
      if (TTF_Font* font = Prepare(run, style)) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface != nullptr) {
          cached.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
          cached.image.size = {float(surface->w), float(surface->h)};
          if (cached.image.texture != nullptr)
            SDL_SetTextureBlendMode(cached.image.texture, SDL_BLENDMODE_BLEND);
          SDL_FreeSurface(surface);
        }
      }
      // A run that could not be drawn is stored too, with a null texture, so it is not attempted
      // again while its entry remains.
      it = runs_.emplace(key, cached).first;
    }
    // Marks the entry as in use, which keeps the next BeginFrame from trimming it.
    it->second.used = frame_;
    TTF_Font* font = Open(run.face, style.pixel_size, style.bold);
    // Moves the run so that baselines agree: with a line ascent of 30 and a font ascent of 36, the
    // run starts 6 pixels above the line.
    const float top = font != nullptr ? float(ascent - TTF_FontAscent(font)) : 0.0f;
    const TextImage& image = it->second.image;
    // The pointer to used may be handed out because std::map entries do not move when others are
    // added or erased.
    if (image.texture != nullptr)
      line.runs.push_back({image.texture, x, top, image.size, run.span, &it->second.used});
    x += image.size.x;
  }
  line.width = x;
  line.height = float(ascent + descent);
  return line;
}

float Fonts::MeasureWidth(std::string_view utf8, const TextStyle& style) {
  if (chain_.empty() || utf8.empty() || style.pixel_size <= 0) return 0.0f;
  // The direction is part of the key because it can change how the text splits into runs, and with
  // it the width.
  auto key = std::make_tuple(std::string(utf8), style.pixel_size, style.bold,
                             static_cast<int>(style.direction));
  if (auto it = measures_.find(key); it != measures_.end()) return it->second;
  std::vector<Run> runs;
  bool rtl = false;
  Itemize({utf8}, style, runs, rtl);
  float width = 0.0f;
  for (const auto& run : runs) {
    RunKey rkey{run.text, run.face, style.pixel_size, style.bold, run.level % 2 == 1, run.script};
    // A run already drawn supplies its width without shaping. Its frame of use is left alone, so
    // measuring does not keep a texture alive.
    if (auto it = runs_.find(rkey); it != runs_.end()) {
      width += it->second.image.size.x;
      continue;
    }
    int w = 0, h = 0;
    if (TTF_Font* font = Prepare(run, style); font != nullptr)
      TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
    width += float(w);
  }
  measures_.emplace(key, width);
  return width;
}

float Fonts::LineHeight(const TextStyle& style) {
  if (chain_.empty() || style.pixel_size <= 0) return 0.0f;
  TTF_Font* font = Open(0, style.pixel_size, style.bold);
  // If the font cannot be opened the pixel size stands in, so lines still advance.
  return font != nullptr ? float(TTF_FontLineSkip(font)) : float(style.pixel_size);
}

const TextImage& Fonts::Render(const std::string& utf8, int pixel_size) {
  static const TextImage kEmpty;
  auto key = std::make_pair(utf8, pixel_size);
  // The reference returned points into joined_ and lasts until BeginFrame or a language change
  // clears that map.
  if (auto it = joined_.find(key); it != joined_.end()) return it->second;
  if (chain_.empty() || utf8.empty() || pixel_size <= 0) return kEmpty;
  TextStyle style;
  style.pixel_size = pixel_size;
  std::vector<Run> runs;
  bool rtl = false;
  Itemize({utf8}, style, runs, rtl);
  std::vector<std::pair<SDL_Surface*, int>> parts;
  int width = 0, ascent = 0, descent = 0;
  for (const auto& run : runs) {
    TTF_Font* font = Prepare(run, style);
    if (font == nullptr) continue;
    SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.text.c_str(), {255, 255, 255, 255});
    if (part == nullptr) continue;
    // The ascent is kept with each surface because the common baseline is known only after the
    // last run.
    parts.emplace_back(part, TTF_FontAscent(font));
    width += part->w;
    // Unlike Shape, the image grows to hold the tallest ascent and the deepest descent, so its
    // height varies with the fonts used.
    ascent = std::max(ascent, TTF_FontAscent(font));
    descent = std::max(descent, -TTF_FontDescent(font));
  }
  if (parts.empty()) return kEmpty;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(1, width), std::max(1, ascent + descent), 32, SDL_PIXELFORMAT_RGBA32);
  int x = 0;
  for (auto& [part, part_ascent] : parts) {
    // Copies colour and alpha unchanged. Blending onto the transparent canvas would darken the
    // soft edges of the glyphs.
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    // With a common ascent of 36, a part whose ascent is 30 is placed 6 pixels down.
    SDL_Rect dest{x, ascent - part_ascent, part->w, part->h};
    SDL_BlitSurface(part, nullptr, out, &dest);
    x += part->w;
    SDL_FreeSurface(part);
  }
  TextImage image;
  image.texture = SDL_CreateTextureFromSurface(renderer_, out);
  image.size = {float(out->w), float(out->h)};
  SDL_FreeSurface(out);
  // Failures are not cached here, so the next call tries again.
  if (image.texture == nullptr) return kEmpty;
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  return joined_.emplace(key, image).first->second;
}

int Fonts::MeasureWidth(const std::string& utf8, int pixel_size) {
  TextStyle style;
  style.pixel_size = pixel_size;
  // The fraction is cut off, not rounded.
  return static_cast<int>(MeasureWidth(std::string_view(utf8), style));
}

}  // namespace zv
