/*
 * Chooses a language key for a device locale from fixed tables, without keeping state.
 * DisplayLanguageFor and DetectFirstRunLanguage share their first steps: the country as a key,
 * then the language's row in kLanguages, and English ("US") when neither fits. The first-run rule
 * also yields a device key, which can differ from the interface language. RankingCountryCode
 * stands apart and only filters.
 */
#include "online/device_language.h"

#include <array>
#include <string_view>

namespace {

// The code is compared exactly, so an upper-case language code from the locale matches no row; the
// key is what callers receive.
struct LanguageRow {
  std::string_view code;
  std::string_view key;
};

// Language codes with a language of their own; the same rows serve both rules.
constexpr std::array<LanguageRow, 16> kLanguages = {{{"id", "ID"},
                                                     {"vi", "VI"},
                                                     {"in", "IN"},
                                                     {"th", "TH"},
                                                     {"zh", "CN"},
                                                     {"es", "ES"},
                                                     {"it", "IT"},
                                                     {"tr", "TR"},
                                                     {"ru", "RU"},
                                                     {"ms", "MY"},
                                                     {"fr", "FR"},
                                                     {"de", "DE"},
                                                     {"ar", "AR"},
                                                     {"pt", "PT"},
                                                     {"ja", "JP"},
                                                     {"hi", "HI"}}};

// Codes shown in English whose own code is kept as the device key.
constexpr std::array<std::string_view, 22> kEnglishKeepCode = {
    "bg", "se", "sk", "il", "sl", "np", "pl", "sr", "hu", "gr", "cz",
    "is", "hr", "ca", "dk", "uk", "fl", "mn", "nl", "no", "ro", "fil"};

// Changes only ASCII letters, whatever the C locale; other bytes pass through unchanged.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

const LanguageRow* FindLanguage(std::string_view code) {
  for (const LanguageRow& row : kLanguages)
    if (row.code == code) return &row;
  return nullptr;
}

// The English key "US" names the language, not the country: a device set to the United States
// falls through to its language code.
bool CountryIsLanguage(const std::string& country, const HasLanguageFn& has_language) {
  const std::string key = Upper(country);
  // Calling an empty std::function would throw, so it is tested first; without one the country
  // never decides.
  return !key.empty() && key != "US" && has_language && has_language(key);
}

}  // namespace

// For country "BR" and language "pt" the result is "BR" if the localisation has that key,
// otherwise "PT" from the table.
std::string DisplayLanguageFor(const zv::DeviceLocale& locale, const HasLanguageFn& has_language) {
  if (CountryIsLanguage(locale.country, has_language)) return Upper(locale.country);
  if (const LanguageRow* row = FindLanguage(locale.language)) return std::string(row->key);
  return "US";
}

FirstRunLanguage DetectFirstRunLanguage(const zv::DeviceLocale& locale,
                                        const HasLanguageFn& has_language) {
  const std::string country = Upper(locale.country);
  // Both values are the country here, so this step wins over the Hindi case below when the country
  // has a language of its own.
  if (CountryIsLanguage(country, has_language)) return {country, country};
  // If the country has no language, "hi" with "GB" gives HI and device key GB, while "fr" with
  // "GB" gives FR for both.
  if (const LanguageRow* row = FindLanguage(locale.language)) {
    // Hindi keeps the country as the device key.
    if (row->code == "hi") return {std::string(row->key), country};
    return {std::string(row->key), std::string(row->key)};
  }
  // Reached only for languages without a row above: "pl" gives US with device key PL, and "en"
  // gives US for both.
  for (std::string_view code : kEnglishKeepCode)
    if (code == locale.language) return {"US", Upper(code)};
  return {"US", "US"};
}

// Letter case is kept, so "us" stays "us"; one bad character, as in "U1", empties the whole code.
std::string RankingCountryCode(const std::string& country) {
  if (country.empty() || country.size() > 3) return {};
  for (char c : country)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
  return country;
}
