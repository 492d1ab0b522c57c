/*
 * Walks UTF-8 text one code point at a time to measure it, cut it or repair it. The three public
 * functions share DecodeOne and its rule for bad input: a byte that starts no valid sequence is
 * stepped over alone and counts as one character.
 */
#include "online/wire_text.h"

#include <cstdint>

namespace {

// Length of the valid UTF-8 sequence at s[i], its code point in cp; 0 when invalid.
std::size_t DecodeOne(std::string_view s, std::size_t i, uint32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t c = b(0);
  std::size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Tested before the loop, so b(k) never reads past the end of the text.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Refuses values written in more bytes than they need, such as C0 80 for 0, along with values
  // above the Unicode range and lone surrogate halves.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    std::size_t n = DecodeOne(utf8, i, cp);
    if (n == 0) n = 1;  // an invalid byte stands for one replacement character
    // A failed decode may leave a large value in cp, so n is tested as well.
    units += cp >= 0x10000 && n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string CutToUtf16Units(std::string_view utf8, std::size_t max_units) {
  std::size_t units = 0, i = 0;
  while (i < utf8.size()) {
    uint32_t cp = 0;
    std::size_t n = DecodeOne(utf8, i, cp);
    if (n == 0) n = 1;
    std::size_t u = cp >= 0x10000 && n == 4 ? 2 : 1;
    // Stops before a character that would not fit whole: "A" plus an emoji with a limit of 2 needs
    // 3 units, so only "A" is kept.
    if (units + u > max_units) break;
    units += u;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    std::size_t n = DecodeOne(bytes, i, cp);
    if (n == 0) {
      // Each bad byte gets its own U+FFFD, so the text has the same Utf16Length before and after.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}
