/*
 * Turns marked-up spans into measured lines, breaking at spaces, hyphens and CJK characters and
 * shrinking the font on request. LayoutText joins the spans into one string with a span index for
 * every byte; LayoutAt lets Breaker cut each paragraph into byte ranges at one pixel size and
 * splits those ranges into pieces by span. Measure has to run before Fits, which reads the size it
 * stores. Lines beyond the allowed count or height are dropped at the end and the layout is marked
 * as truncated.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <string_view>

namespace zv {

namespace {

// Breaks are decided on characters but lines are cut in bytes, so each code point keeps its
// offset.
struct Cp {
  uint32_t cp;
  size_t at;  // byte offset
};

std::vector<Cp> Decode(const std::string& text, size_t from, size_t to) {
  std::vector<Cp> out;
  size_t i = from;
  while (i < to) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so 3 bytes. A stray byte counts
    // as 1, which keeps the loop moving.
    const size_t len = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 1;
    const size_t n = std::min(len, to - i);
    const auto cps = DecodeUtf8(std::string_view(text).substr(i, n));
    out.push_back({cps.empty() ? 0xFFFDu : cps[0], i});
    i += n;
  }
  return out;
}

bool IsSpace(uint32_t cp) {
  return cp == ' ' || cp == 0x3000 || cp == '\t';
}

bool IsCjk(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Kinsoku: these never start a line (closing marks, small kana) or end one (opening marks).
bool NoLineStart(uint32_t cp) {
  static const std::u32string kList =
      U"、。，．！？：；」』）】〉》〕ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)]}";
  return kList.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}
bool NoLineEnd(uint32_t cp) {
  static const std::u32string kList = U"「『（【〈《〔([{";
  return kList.find(static_cast<char32_t>(cp)) != std::u32string::npos;
}

// These vowels are written before their consonant, so a cut right after one would part the pair.
bool IsThaiLeadingVowel(uint32_t cp) {
  return cp >= 0x0E40 && cp <= 0x0E44;
}

size_t TrimEnd(const std::string& text, size_t from, size_t to) {
  while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t')) --to;
  if (to >= from + 3 && text.compare(to - 3, 3, "\xE3\x80\x80") == 0) to -= 3;  // ideographic space
  return to;
}

size_t SkipSpaces(const std::string& text, size_t at, size_t to) {
  while (at < to && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

}  // namespace

// Gives the byte offsets where a new line may start. Neither 0 nor the end of the text is among
// them, so Paragraph adds the end itself.
std::vector<size_t> BreakOpportunities(const std::string& text) {
  std::vector<size_t> out;
  const auto cps = Decode(text, 0, text.size());
  for (size_t i = 1; i < cps.size(); ++i) {
    const uint32_t prev = cps[i - 1].cp, cur = cps[i].cp;
    // These bans come first and beat every reason to break below: "。" after a CJK character gives
    // no break.
    if (ContinuesCluster(cur) || NoLineStart(cur) || NoLineEnd(prev)) continue;
    // The break comes after the last of several spaces: "a  b" with two spaces breaks at 3.
    const bool after_space = IsSpace(prev) && !IsSpace(cur);
    const bool cjk = (IsCjk(prev) || IsCjk(cur)) && !IsSpace(cur);
    const bool after_hyphen = prev == '-' && !IsSpace(cur);
    if (after_space || cjk || after_hyphen) out.push_back(cps[i].at);
  }
  return out;
}

namespace {

// Fills lines greedily for one text at one size. It keeps references to the fonts and the text, so
// both must outlive it.
class Breaker {
 public:
  Breaker(Fonts& fonts, const std::string& text, const TextStyle& style, float max_width)
      : fonts_(fonts), text_(text), style_(style), max_width_(max_width) {}

  float Width(size_t a, size_t b) {
    // Spaces at the end do not count, so a word that just fits is not pushed out by the space
    // after it.
    b = TrimEnd(text_, a, b);
    if (b <= a) return 0.0f;
    return fonts_.MeasureWidth(std::string_view(text_).substr(a, b - a), style_);
  }

  // Lines of one paragraph [from, to) as byte ranges.
  void Paragraph(size_t from, size_t to, bool wrap, std::vector<std::pair<size_t, size_t>>& out) {
    if (!wrap || max_width_ <= 0.0f) {
      out.emplace_back(from, to);
      return;
    }
    const size_t first_line = out.size();
    std::vector<size_t> breaks;
    const std::string para = text_.substr(from, to - from);
    // The offsets are relative to the paragraph, so from is added to get positions in the whole
    // text.
    for (size_t b : BreakOpportunities(para)) breaks.push_back(from + b);
    breaks.push_back(to);
    size_t start = from;
    size_t fit = 0;  // last break that fits, 0 for none
    size_t k = 0;
    while (k < breaks.size()) {
      const size_t b = breaks[k];
      // An earlier cut or skipped spaces may have moved start past this break.
      if (b <= start) {
        ++k;
        continue;
      }
      if (Width(start, b) <= max_width_) {
        fit = b;
        ++k;
        continue;
      }
      // With words 40 wide, spaces of 10 and a limit of 100, two words take 90 and a third would
      // make 140, so the line ends after the second.
      if (fit > start) {
        out.emplace_back(start, fit);
        start = SkipSpaces(text_, fit, to);
        fit = 0;
        continue;  // test the same break against the new line
      }
      // One word wider than the line: cut it between characters.
      start = SplitWord(start, b, out);
      // k stays where it is: the rest of the word fits now, so the next turn takes b as a fitting
      // break, or skips it if nothing is left.
      fit = 0;
    }
    // The second test gives an empty paragraph one empty line, so blank lines keep their height.
    if (start < to || out.size() == first_line) out.emplace_back(start, to);
  }

 private:
  // Emits full lines of [start, end) cut at character boundaries; returns where the rest
  // (which fits) starts.
  size_t SplitWord(size_t start, size_t end, std::vector<std::pair<size_t, size_t>>& out) {
    while (Width(start, end) > max_width_) {
      const auto cps = Decode(text_, start, end);
      size_t best = 0;
      for (size_t i = 1; i < cps.size(); ++i) {
        if (ContinuesCluster(cps[i].cp) || IsThaiLeadingVowel(cps[i - 1].cp)) continue;
        if (Width(start, cps[i].at) > max_width_) break;
        best = cps[i].at;
      }
      if (best == 0) {  // not even one character fits: take one anyway
        // Takes the first character together with its marks. Without this start would not move and
        // the loop would never end.
        size_t i = 1;
        while (i < cps.size() && ContinuesCluster(cps[i].cp)) ++i;
        best = i < cps.size() ? cps[i].at : end;
      }
      out.emplace_back(start, best);
      start = best;
      if (start >= end) break;
    }
    return start;
  }

  Fonts& fonts_;
  const std::string& text_;
  TextStyle style_;
  float max_width_;
};

TextLayout LayoutAt(Fonts& fonts, const std::string& text, const std::vector<int>& byte_span,
                    const LayoutRequest& request, int pixel_size) {
  TextLayout layout;
  TextStyle style = request.style;
  style.pixel_size = pixel_size;
  layout.pixel_size = pixel_size;
  layout.line_height = fonts.LineHeight(style);
  Breaker breaker(fonts, text, style, request.max_width);
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t p = 0;
  // The test is <= so that empty text still gives one line and "a\n" gives two, the second one
  // empty.
  while (p <= text.size()) {
    size_t nl = text.find('\n', p);
    if (nl == std::string::npos) nl = text.size();
    breaker.Paragraph(p, nl, request.wrap, ranges);
    p = nl + 1;
  }
  for (auto [a, b] : ranges) {
    // The ranges may still end in spaces, which are kept out of the pieces as well as the width.
    b = TrimEnd(text, a, b);
    LaidLine line;
    line.width = breaker.Width(a, b);
    size_t i = a;
    while (i < b) {
      size_t j = i;
      while (j < b && byte_span[j] == byte_span[i]) ++j;
      line.pieces.push_back(text.substr(i, j - i));
      line.spans.push_back(byte_span[i]);
      i = j;
    }
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

void Measure(TextLayout& layout, float spacing) {
  float w = 0.0f;
  for (const auto& line : layout.lines) w = std::max(w, line.width);
  const auto n = static_cast<float>(layout.lines.size());
  // Spacing lies between lines only: three lines of 20 with spacing 5 give 60 + 10 = 70.
  layout.size = {w, n * layout.line_height + std::max(0.0f, n - 1) * spacing};
}

// A limit of 0 or less means no limit, and half a pixel over is still accepted.
bool Fits(const TextLayout& layout, const LayoutRequest& r) {
  if (r.max_lines > 0 && static_cast<int>(layout.lines.size()) > r.max_lines) return false;
  if (r.max_height > 0.0f && layout.size.y > r.max_height + 0.5f) return false;
  if (r.max_width > 0.0f && layout.size.x > r.max_width + 0.5f) return false;
  return true;
}

}  // namespace

TextLayout LayoutText(Fonts& fonts, const std::vector<MarkupSpan>& spans,
                      const LayoutRequest& request) {
  std::string text;
  std::vector<int> byte_span;
  for (size_t s = 0; s < spans.size(); ++s) {
    text += spans[s].text;
    // The new bytes get this span's index: "ab" and "cde" give 0, 0, 1, 1, 1.
    byte_span.resize(text.size(), static_cast<int>(s));
  }
  const int top = std::max(1, request.style.pixel_size);
  TextLayout layout = LayoutAt(fonts, text, byte_span, request, top);
  Measure(layout, request.spacing);
  if (request.shrink && !Fits(layout, request)) {
    // The largest size that fits, by bisection (fit only improves as the size goes down).
    int lo = std::min(top, std::max(1, request.min_pixel_size)), hi = top;
    // The smallest size is taken without a test, so it is the result even when nothing fits.
    TextLayout best = LayoutAt(fonts, text, byte_span, request, lo);
    Measure(best, request.spacing);
    // hi is known not to fit and best belongs to lo. From 10 and 20 the first trial is 15; if it
    // fits, 17 comes next.
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      TextLayout trial = LayoutAt(fonts, text, byte_span, request, mid);
      Measure(trial, request.spacing);
      if (Fits(trial, request)) {
        lo = mid;
        best = std::move(trial);
      } else {
        hi = mid;
      }
    }
    layout = std::move(best);
  }
  size_t keep = layout.lines.size();
  if (request.max_lines > 0) keep = std::min(keep, static_cast<size_t>(request.max_lines));
  if ((request.clamp || request.shrink) && request.max_height > 0.0f && layout.line_height > 0) {
    const float step = layout.line_height + request.spacing;
    // n lines need n heights and n - 1 spacings, so one more spacing allows a plain division: (70
    // + 5) / (20 + 5) = 3. The 0.01 keeps a quotient of 2.999 from being cut to 2.
    const auto fit = static_cast<size_t>((request.max_height + request.spacing) / step + 0.01f);
    // One line stays however small the height is.
    keep = std::min(keep, std::max<size_t>(1, fit));
  }
  if (keep < layout.lines.size()) {
    layout.lines.resize(keep);
    layout.truncated = true;
  }
  // A dropped line may have been the widest, so the size is worked out again.
  Measure(layout, request.spacing);
  return layout;
}

}  // namespace zv
