#include "core/string_manager.h"

#include <cstdlib>

#include "core/current_prefs.h"
#include "core/preference_keys.h"
#include "core/table_manager.h"
#include "platform/store/preference_store.h"

void StringManager::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

std::string StringManager::GetString(Language lang, StringIndex index) {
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
  const char* locale = nullptr;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  if (locale == nullptr) return "English";
  const std::string code(locale);
  const std::string lang = code.substr(0, code.find_first_of("_.@"));
  if (lang == "zh") {
    const bool traditional =
        code.find("TW") != std::string::npos || code.find("HK") != std::string::npos ||
        code.find("MO") != std::string::npos || code.find("Hant") != std::string::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> kCodes[] = {
      {"ko", "Korean"},     {"ja", "Japanese"}, {"fr", "French"},     {"de", "German"},
      {"ru", "Russian"},    {"th", "Thai"},     {"vi", "Vietnamese"}, {"it", "Italian"},
      {"pt", "Portuguese"}, {"es", "Spanish"},  {"id", "Indonesian"}, {"en", "English"}};
  for (const auto& [prefix, name] : kCodes) {
    if (lang == prefix) return name;
  }
  return lang;
}
