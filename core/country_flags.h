#pragma once
// Ranking flag of a country code: two- and three-letter codes, matched exactly (case and
// whole text), to the index of the flag picture; kNoFlag for any other text.
#include <string_view>

namespace country_flags {

inline constexpr int kNoFlag = 255;
inline constexpr size_t kCodeCount = 342;

int FlagOfCountry(std::string_view code);

}  // namespace country_flags
