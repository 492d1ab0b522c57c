#pragma once
// Inline colour codes in label texts: "[ffff00]" (or "[ffff00ff]" with alpha) starts a colour,
// "[-]" returns to the one before. Style codes such as "[b]" or "[/u]" are removed; any other
// bracket is kept as text. "[[]" is a literal "[", so text from outside can be shown as it
// stands inside a coloured label (EscapeMarkup).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct MarkupSpan {
  std::string text;
  bool has_color = false;  // false: the label's own colour
  Color color;
};

std::vector<MarkupSpan> ParseMarkup(std::string_view text);
// The text without any code.
std::string StripMarkup(std::string_view text);
// `text` with every "[" written as "[[]": no part of it is read as a code.
std::string EscapeMarkup(std::string_view text);

}  // namespace zv
