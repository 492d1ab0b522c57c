#pragma once
// The nickname word filters: three lists of words (Korean, English, Japanese) that a nickname
// may not contain, each from a text resource with one word a line.
#include <string>
#include <string_view>
#include <vector>

class Account;

namespace word_filter {

inline constexpr const char* kFolder = "Filter";
inline constexpr const char* kKorean = "filter_ko_kr";
inline constexpr const char* kEnglish = "filter_en_us";
inline constexpr const char* kJapanese = "filter_ja_jp";

// The words of a filter text: the pieces between carriage-return line-feed pairs, empty ones
// dropped. A bare line feed does not end a word.
std::vector<std::string> SplitFilterText(std::string_view text);

// True when some word of `words` occurs in `nickname` (byte for byte: case counts, nothing
// is normalised). An empty list finds nothing.
bool ContainsFilterWord(const std::vector<std::string>& words, std::string_view nickname);

// Loads the three lists from the text resources in `folder` (Account::GetFilterList uses
// kFolder). A missing resource is logged and leaves its own list as it was.
void LoadFilters(Account& account, std::string_view folder);

}  // namespace word_filter
