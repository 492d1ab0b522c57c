#pragma once
// The interface language a device locale asks for. Two rules: the version-check scene picks a
// display language for its own message, and the first boot of a profile picks the language it
// keeps (and the device key kept beside it). Both take the country first when the
// localisation has a language keyed by it.
#include <functional>
#include <string>

#include "platform/os/device_locale.h"

// Whether the localisation offers a language with this key.
using HasLanguageFn = std::function<bool(const std::string& key)>;

// The version-check scene's display language.
std::string DisplayLanguageFor(const zv::DeviceLocale& locale, const HasLanguageFn& has_language);

struct FirstRunLanguage {
  std::string ui;      // the language to select
  std::string device;  // the value of Account.m_Language_device
};
// The first boot's choice.
FirstRunLanguage DetectFirstRunLanguage(const zv::DeviceLocale& locale,
                                        const HasLanguageFn& has_language);

// The device country as the ranking requests carry it: 1 to 3 ASCII letters, else empty.
std::string RankingCountryCode(const std::string& country);
