#pragma once
// The characters a ranking nickname may hold and its length, checked on the device before the
// server is asked. Counted in 16-bit units, as the server counts them.
#include <string_view>

namespace nickname_rule {

inline constexpr int kMaxUnits = 10;

// True when every character is a letter or digit of the allowed scripts (no space, no
// punctuation, nothing beyond U+FFFF), the text is well-formed UTF-8, and it has at most
// kMaxUnits 16-bit units. The empty text passes (the create button is covered then).
bool CheckNickName(std::string_view utf8);

}  // namespace nickname_rule
