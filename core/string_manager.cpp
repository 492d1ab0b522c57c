/*
 * Looks up texts by language and id, and decides which language is current. Initialize takes the
 * saved name, or else the system's, turns it into a Language and saves the result, so later starts
 * find a stored name.
 */
#include "core/string_manager.h"

#include "core/current_prefs.h"
#include "core/preference_keys.h"
#include "core/table_manager.h"
#include "platform/os/os_services.h"
#include "platform/store/preference_store.h"

void StringManager::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

std::string StringManager::GetString(Language lang, StringIndex index) {
  // The first call may create the TableManager, whose Awake loads the tables before the lookup
  // below.
  const TableManager* tables = TableManager::Instance();
  const StringData* row = tables->FindString(index);
  if (row == nullptr) return "[ffff00]Undefined String (" + StringIndexLabel(index) + ")[-]";
  const std::string& text = row->Text(lang);
  if (text.empty()) return "[ffff00]Empty String (" + StringIndexLabel(index) + ")[-]";
  return text;
}

Language StringManager::GetSavedLanguage() const {
  std::string name;
  if (zv::PreferenceStore* prefs = CurrentPrefs()) name = prefs->GetString(pref_keys::kLanguage);
  if (name.empty()) name = SystemLanguageName();
  return LanguageFromName(name).value_or(Language::English);
}

void StringManager::SetLanguage(Language value) {
  language = value;
  if (zv::PreferenceStore* prefs = CurrentPrefs()) {
    prefs->SetString(pref_keys::kLanguage, LanguageName(value));
    prefs->Save();
  }
}

std::string StringManager::SystemLanguageName() {
  const zv::DeviceLocale locale = zv::OsServices::Current().Locale();
  // Chinese needs more than the language code: script Hant, or country TW, HK or MO, selects
  // Traditional, and the rest get Simplified.
  if (locale.language == "zh") {
    const bool traditional = locale.script == "Hant" || locale.country == "TW" ||
                             locale.country == "HK" || locale.country == "MO";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> kCodes[] = {
      {"ko", "Korean"},     {"ja", "Japanese"}, {"fr", "French"},     {"de", "German"},
      {"ru", "Russian"},    {"th", "Thai"},     {"vi", "Vietnamese"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"es", "Spanish"},  {"id", "Indonesian"}, {"en", "English"}};
  for (const auto& [prefix, name] : kCodes) {
    if (locale.language == prefix) return name;
  }
  // An unlisted code such as "nl" is returned unchanged; it matches no language name, so
  // GetSavedLanguage falls back to English.
  return locale.language;
}
