#pragma once
// The device locale as the game asks for it: a language code and a country code, from
// LC_ALL, LC_MESSAGES or LANG (the first one set), unless a setting names one.
#include <functional>
#include <string>
#include <string_view>

namespace zv {

struct DeviceLocale {
  std::string language;  // lower-case ("ko"); "en" for the C and POSIX locales
  std::string country;   // upper-case ("KR"); empty when the locale names none
  std::string script;    // "Hant", "Hans" or empty, from a modifier such as "@Hant"
};

// Parses "ko_KR.UTF-8", "zh_TW", "sr_RS@latin", "pt-BR", "C". Letters only are kept: a
// country of other characters is dropped, a language too long to be a code gives "en".
DeviceLocale ParseLocale(std::string_view text);

// The setting's locale when it is not empty, else the environment's (getenv by default).
DeviceLocale ReadDeviceLocale(std::string_view setting = {},
                              const std::function<const char*(const char*)>& getenv_fn = {});

}  // namespace zv
