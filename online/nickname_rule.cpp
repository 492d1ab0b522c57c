#include "online/nickname_rule.h"

#include <array>
#include <cstdint>

namespace nickname_rule {

namespace {

struct Range {
  char32_t first, last;
};

// Digits and basic Latin, Latin-1 and Latin Extended letters, Vietnamese Latin, Cyrillic,
// Hebrew, Devanagari, Thai, Tai Le, Hangul syllables, kana and CJK, and a few single letters
// (small u with diaeresis, capital sharp s); the rest of U+00F7 to U+00FF is left out.
constexpr std::array<Range, 23> kAllowed{{
    {0x0030, 0x0039}, {0x0041, 0x005A}, {0x0061, 0x007A}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
    {0x00FC, 0x00FC}, {0x0100, 0x01FF}, {0x0400, 0x04FF}, {0x0590, 0x05FF}, {0x0900, 0x0970},
    {0x0E01, 0x0E3A}, {0x0E40, 0x0E4F}, {0x1950, 0x196D}, {0x1970, 0x1974}, {0x1E9E, 0x1E9E},
    {0x1EA0, 0x1EF9}, {0x2E80, 0x2EFF}, {0x3040, 0x30FF}, {0x31C0, 0x31EF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
}};

bool Allowed(char32_t c) {
  for (const Range& r : kAllowed)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

// The next code point of `s` at `i` (advanced past it), or a value above U+10FFFF when the
// bytes there are not well-formed UTF-8.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  constexpr char32_t kBad = 0x110000;
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return kBad;
  }
  if (extra > 0 && i + extra >= s.size()) {  // cut off
    i = s.size();
    return kBad;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      i += k;
      return kBad;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  constexpr char32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
  if (c < kMinOf[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
  return c;
}

}  // namespace

bool CheckNickName(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    // Beyond U+FFFF a character is two 16-bit units, neither of them in the set.
    if (!Allowed(c)) return false;
    ++units;
  }
  return units <= kMaxUnits;
}

}  // namespace nickname_rule
