#pragma once
// Texts of the string table in the current language, with visible markers for ids that have
// no row or an empty text.
#include <string>

#include "core/singleton.h"
#include "core/string_index.h"

class StringManager : public Singleton<StringManager> {
 public:
  void Awake() override;

  // Count until SetLanguage: every text then comes from the English column.
  Language language = Language::Count;

  void Initialize() { SetLanguage(GetSavedLanguage()); }
  // The preference "Language", or the system language when it is empty; English unless that
  // is exactly a language's name.
  Language GetSavedLanguage() const;
  void SetLanguage(Language value);
  Language GetLanguage() const { return language; }
  std::string GetString(StringIndex index) const { return GetString(language, index); }
  static std::string GetString(Language lang, StringIndex index);

  // The system language's name ("Korean" for ko_KR), from the locale environment.
  static std::string SystemLanguageName();
};
