#pragma once
// Text rules of record strings: lengths counted in 16-bit characters, as the server counts them,
// and received bytes made into valid UTF-8 before anything shows them.
#include <cstddef>
#include <string>
#include <string_view>

// 16-bit characters the text takes (a code point above U+FFFF takes two).
std::size_t Utf16Length(std::string_view utf8);
// The longest prefix of whole code points that fits in `max_units` 16-bit characters.
std::string CutToUtf16Units(std::string_view utf8, std::size_t max_units);
// Invalid byte sequences become U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
