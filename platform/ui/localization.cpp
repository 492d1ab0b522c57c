/*
 * Keeps one shared table of interface texts and puts the current language's text on enabled labels
 * that carry a key. The table fills on the first lookup through EnsureLoaded, or through explicit
 * Load and LoadText calls; both parse into a fresh Table and install it only on success, so a
 * failed parse leaves the texts in use untouched. Localize components list themselves while
 * enabled, and SetLanguage and Reload walk that list to apply the keys again. The shared state has
 * no lock, so callers stay on one thread.
 */
#include "platform/ui/localization.h"

#include <algorithm>
#include <sstream>

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"

namespace zv {

namespace {

// languages keeps the order of the @languages line, because its front is the fallback language.
// attempted is apart from loaded so that a failed load is not repeated at the next lookup.
struct Table {
  std::vector<std::string> languages;
  std::map<std::string, std::map<std::string, std::string>> texts;  // key → language → text
  std::string language;
  bool loaded = false;
  bool attempted = false;
};

Table& table() {
  static Table t;
  return t;
}

// Entries can turn null when their component goes away, so users of the list test each one before
// use.
std::vector<Ref<Localize>>& live() {
  static std::vector<Ref<Localize>> list;
  return list;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Handles only a backslash before n or before another backslash; other pairs and a trailing
// backslash stay as written. A pair is consumed whole, so two backslashes followed by n give one
// backslash and the letter n, not a line break.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (n == '\\') {
        out += '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool HasLanguageIn(const Table& t, const std::string& key) {
  return std::find(t.languages.begin(), t.languages.end(), key) != t.languages.end();
}

void EnsureLoaded() {
  Table& t = table();
  if (t.attempted) return;
  // Set before loading, and also when there is no engine yet, so the automatic load is tried once;
  // after that Load, Reload or LoadText must fill the table.
  t.attempted = true;
  if (Engine* engine = Engine::current_or_null()) Localization::Load(engine->resources());
}

}  // namespace

namespace {

struct Piece {
  std::string name;  // told in messages
  std::string text;
};

// Parses the pieces as one table: the first holds "@languages"; a key may appear only once in
// all of them.
bool ParsePieces(const std::vector<Piece>& pieces, Table& parsed, std::string* error) {
  std::string line, key;
  int number = 0;
  // fail dereferences this, so it has to point at a piece's name before the first error can be
  // raised.
  const std::string* where = nullptr;
  auto fail = [&](const std::string& why) {
    const std::string message = *where + " line " + std::to_string(number) + ": " + why;
    if (error != nullptr) *error = message;
    spdlog::error("{}", message);
    return false;
  };
  for (const Piece& piece : pieces) {
    std::istringstream in(piece.text);
    where = &piece.name;
    number = 0;
    // A block does not continue into the next piece: each must open its own [key] before its first
    // text.
    key.clear();
    while (std::getline(in, line)) {
      ++number;
      const std::string t = Trim(line);
      // "#" marks a comment only at the start of a line. Includes are resolved by Load, so
      // LoadText passes over them.
      if (t.empty() || t[0] == '#' || t.rfind("@include", 0) == 0) continue;
      if (t.rfind("@languages", 0) == 0) {
        std::istringstream words(t.substr(10));
        std::string w;
        while (words >> w) parsed.languages.push_back(w);
        continue;
      }
      // A line with "=" is taken as a text even when it is bracketed at both ends, so a key cannot
      // contain "=".
      if (t.front() == '[' && t.back() == ']' && t.find('=') == std::string::npos) {
        key = t.substr(1, t.size() - 2);
        if (key.empty()) return fail("empty key");
        if (parsed.texts.count(key) != 0) return fail("key \"" + key + "\" appears twice");
        // Creates the entry even if no text follows, so a repeated header is caught and Exists
        // answers true for an empty block.
        parsed.texts[key];
        continue;
      }
      const size_t eq = t.find('=');
      if (eq == std::string::npos) return fail("expected LANGUAGE = text");
      if (key.empty()) return fail("a text before any [key]");
      const std::string lang = Trim(t.substr(0, eq));
      // The languages must be declared above the first text. All pieces share one table, so the
      // first piece's declaration serves the included ones.
      if (std::find(parsed.languages.begin(), parsed.languages.end(), lang) ==
          parsed.languages.end())
        return fail("language \"" + lang + "\" is not in @languages");
      // Only the first "=" splits the line, so the text may contain more. Trimming comes before
      // unescaping, which lets a written "\n" survive at either end.
      parsed.texts[key][lang] = Unescape(Trim(t.substr(eq + 1)));
    }
  }
  if (parsed.languages.empty()) {
    where = &pieces.front().name;
    number = 0;
    return fail("no @languages line");
  }
  return true;
}

// Expects a table from a successful ParsePieces, whose languages are not empty, since front() is
// the fallback when the language in use is gone. Labels are not refreshed here.
bool Install(Table parsed) {
  Table& current = table();
  const std::string keep = current.language;
  parsed.language = HasLanguageIn(parsed, keep) ? keep : parsed.languages.front();
  parsed.loaded = true;
  parsed.attempted = true;
  current = std::move(parsed);
  return true;
}

}  // namespace

bool Localization::LoadText(const std::string& text, std::string* error) {
  Table parsed;
  if (!ParsePieces({{"strings", text}}, parsed, error)) return false;
  return Install(std::move(parsed));
}

// One unreadable or malformed file fails the whole load and keeps the previous table. Labels
// already on screen change only when RefreshAll runs, as Reload does.
bool Localization::Load(const Resources& resources) {
  table().attempted = true;
  std::string error;
  auto text = resources.ReadText(kAsset, &error);
  if (!text) {
    spdlog::error("localisation asset {}; labels show their keys",
                  error.empty() ? std::string(kAsset) + " not found" : error);
    return false;
  }
  // "@include NAME" lines name more files of the same folder, so each area keeps its own texts.
  std::vector<Piece> pieces{{kAsset, *text}};
  // Only the main file is searched for includes; such lines inside an included file are skipped by
  // the parser.
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.rfind("@include", 0) != 0) continue;
    const std::string name = Trim(t.substr(8));
    const std::string asset = "strings/" + name;
    auto more = name.find('/') == std::string::npos && Resources::IsSafeName(name)
                    ? resources.ReadText(asset, &error)
                    : std::nullopt;
    if (!more) {
      spdlog::error("localisation asset {}: cannot read \"{}\"{}{}; labels show their keys", kAsset,
                    name, error.empty() ? "" : ": ", error);
      return false;
    }
    pieces.push_back({asset, std::move(*more)});
  }
  Table parsed;
  if (!ParsePieces(pieces, parsed, nullptr)) return false;
  return Install(std::move(parsed));
}

void Localization::Reload() {
  if (Engine* engine = Engine::current_or_null()) Load(engine->resources());
  RefreshAll();
}

bool Localization::loaded() {
  EnsureLoaded();
  return table().loaded;
}

const std::string& Localization::language() {
  EnsureLoaded();
  return table().language;
}

// Looks at the table as it stands without starting a load, which is why SetLanguage calls
// EnsureLoaded first.
bool Localization::HasLanguage(const std::string& key) {
  const Table& t = table();
  return std::find(t.languages.begin(), t.languages.end(), key) != t.languages.end();
}

bool Localization::SetLanguage(const std::string& key) {
  EnsureLoaded();
  if (!HasLanguage(key)) {
    spdlog::warn("no language \"{}\" in the localisation; keeping \"{}\"", key, table().language);
    return false;
  }
  if (table().language == key) return true;
  table().language = key;
  RefreshAll();
  return true;
}

const std::vector<std::string>& Localization::languages() {
  EnsureLoaded();
  return table().languages;
}

bool Localization::Exists(const std::string& key) {
  EnsureLoaded();
  return table().texts.count(key) != 0;
}

std::string Localization::Get(const std::string& key) {
  EnsureLoaded();
  return Get(key, table().language);
}

// An empty text counts as missing in the requested language. With languages US and KR and only "US
// = Stage" under [stage], asking for KR gives "Stage"; an unknown key comes back unchanged.
std::string Localization::Get(const std::string& key, const std::string& lang) {
  EnsureLoaded();
  const Table& t = table();
  auto it = t.texts.find(key);
  if (it == t.texts.end()) return key;
  if (auto l = it->second.find(lang); l != it->second.end() && !l->second.empty()) return l->second;
  if (!t.languages.empty()) {
    if (auto l = it->second.find(t.languages.front()); l != it->second.end()) return l->second;
  }
  return key;
}

void Localization::RefreshAll() {
  auto list = live();  // a refresh may enable or disable labels
  for (auto& ref : list) {
    if (Localize* l = ref.get(); l != nullptr && l->is_active_and_enabled()) l->ReflashLocalize();
  }
}

void Localize::Deserialize(FieldReader& f) {
  f.Read("key", key);
}

// Applying the key on enable also catches up with language changes made while the component was
// disabled.
void Localize::OnEnable() {
  auto& list = live();
  std::erase_if(list, [](const Ref<Localize>& r) { return !r; });
  list.emplace_back(this);
  ReflashLocalize();
}

void Localize::OnDisable() {
  std::erase_if(live(), [this](const Ref<Localize>& r) { return !r || r.get() == this; });
}

Label* Localize::label() const {
  return node()->GetComponent<Label>();
}

// One hook serves all Localize components; while it is empty, ApplyDefault runs.
std::function<void(Localize&)>& Localize::apply_override() {
  static std::function<void(Localize&)> hook;
  return hook;
}

void Localize::ReflashLocalize() {
  if (auto& hook = apply_override()) {
    hook(*this);
  } else {
    ApplyDefault();
  }
}

void Localize::ApplyDefault() {
  Label* l = label();
  // Without a key, the label's initial text becomes the key. It must be stored before the text is
  // replaced, or the next language change would look up a translation.
  if (key.empty() && l != nullptr) key = l->text;
  if (key.empty() || l == nullptr) return;
  l->text = Localization::Get(key);
}

}  // namespace zv
