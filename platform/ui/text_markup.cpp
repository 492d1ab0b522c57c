/*
 * Turns label text with inline codes into spans of one colour each, in a single pass from left to
 * right. A stack of colours carries the state: a hex code pushes, "[-]" pops, and kept characters
 * go to a span in the colour on top. StripMarkup joins the spans of the same parse, so both agree
 * on what counts as a code.
 */
#include "platform/ui/text_markup.h"

#include <array>

namespace zv {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits leave alpha at 1. `out` is written only once the whole code has proved valid; "80"
// gives 8 * 16 + 0 = 128, so 128 / 255, about 0.5.
bool ParseHexColor(std::string_view code, Color& out) {
  if (code.size() != 6 && code.size() != 8) return false;
  std::array<float, 4> v{1, 1, 1, 1};
  for (size_t i = 0; i < code.size(); i += 2) {
    const int hi = HexDigit(code[i]), lo = HexDigit(code[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

constexpr std::array<std::string_view, 14> kStyleCodes{
    "b", "/b", "i", "/i", "u", "/u", "s", "/s", "sub", "/sub", "sup", "/sup", "c", "/c"};

}  // namespace

std::vector<MarkupSpan> ParseMarkup(std::string_view text) {
  std::vector<MarkupSpan> spans;
  std::vector<Color> stack;
  auto current = [&]() -> MarkupSpan& {
    // A span is opened only when the colour differs from the last span's, so
    // "[ff0000]a[-][ff0000]b" gives one red span "ab".
    if (spans.empty() || spans.back().has_color != !stack.empty() ||
        (!stack.empty() && !(spans.back().color == stack.back()))) {
      MarkupSpan s;
      s.has_color = !stack.empty();
      if (s.has_color) s.color = stack.back();
      spans.push_back(std::move(s));
    }
    return spans.back();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      const size_t close = text.find(']', i + 1);
      if (close != std::string_view::npos && close - i <= 10) {
        const std::string_view code = text.substr(i + 1, close - i - 1);
        Color c;
        if (code == "[") {
          current().text += '[';
          i = close + 1;
          continue;
        }
        if (code == "-") {
          if (!stack.empty()) stack.pop_back();
          i = close + 1;
          continue;
        }
        if (ParseHexColor(code, c)) {
          stack.push_back(c);
          i = close + 1;
          continue;
        }
        bool style = false;
        for (auto s : kStyleCodes) style = style || code == s;
        if (style) {
          i = close + 1;
          continue;
        }
      }
    }
    // After an unknown code the scan goes on right behind its bracket, so "[x[ff0000]a" gives a
    // plain "[x" and a red "a".
    current().text += text[i];
    ++i;
  }
  // Spans that ended up empty (a code right after another) carry nothing to draw.
  std::erase_if(spans, [](const MarkupSpan& s) { return s.text.empty(); });
  return spans;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (const auto& span : ParseMarkup(text)) out += span.text;
  return out;
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '[') {
      out += "[[]";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zv
