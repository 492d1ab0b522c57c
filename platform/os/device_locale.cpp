/*
 * Turns a locale name into language, country and script codes. ReadDeviceLocale picks the text,
 * the setting before the environment, and ParseLocale cuts it up from the outside in: modifier,
 * encoding, language, then script and country. Neither reports an error: a part that does not fit
 * is left empty, or becomes "en" for the language.
 */
#include "platform/os/device_locale.h"

#include <cctype>
#include <cstdlib>

namespace zv {
namespace {

// Empty text gives false, so a missing part does not pass as a code.
bool AllLetters(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

std::string Cased(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

DeviceLocale ParseLocale(std::string_view text) {
  DeviceLocale locale;
  std::string_view modifier;
  // The modifier stands after the encoding, so it comes off first; cutting at the dot before this
  // would lose it.
  if (const size_t at = text.find('@'); at != std::string_view::npos) {
    modifier = text.substr(at + 1);
    text = text.substr(0, at);
  }
  if (const size_t dot = text.find('.'); dot != std::string_view::npos) text = text.substr(0, dot);
  const size_t sep = text.find_first_of("_-");
  const std::string_view lang = text.substr(0, sep);
  // Without a separator, sep + 1 would wrap to 0 and take the whole text as the country.
  std::string_view rest = sep == std::string_view::npos ? std::string_view{} : text.substr(sep + 1);
  // "zh-Hant-TW": a four-letter part is the script.
  if (const size_t next = rest.find_first_of("_-"); next != std::string_view::npos) {
    if (next == 4) modifier = rest.substr(0, 4);
    rest = rest.substr(next + 1);
  } else if (rest.size() == 4) {
    modifier = rest;
    rest = {};
  }
  // "C" would pass as a one-letter code, hence its own test; "POSIX" already fails on length.
  if (AllLetters(lang) && lang.size() <= 3 && lang != "C") {
    locale.language = Cased(lang, false);
  } else {
    locale.language = "en";
  }
  if (AllLetters(rest) && rest.size() <= 3) locale.country = Cased(rest, true);
  // "latin" has five letters, so "sr_RS@latin" gets no script.
  if (modifier.size() == 4 && AllLetters(modifier)) {
    locale.script = Cased(modifier.substr(0, 1), true) + Cased(modifier.substr(1), false);
  }
  return locale;
}

DeviceLocale ReadDeviceLocale(std::string_view setting,
                              const std::function<const char*(const char*)>& getenv_fn) {
  if (!setting.empty()) return ParseLocale(setting);
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv_fn ? getenv_fn(var) : std::getenv(var);
    // A variable set to nothing counts as unset and the next one is tried.
    if (value != nullptr && *value != '\0') return ParseLocale(value);
  }
  return ParseLocale("C");
}

}  // namespace zv
