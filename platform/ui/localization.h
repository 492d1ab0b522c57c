#pragma once
// Interface texts by key in the language of the moment. The asset is a readable text file
// (resources/strings/ui.txt): an "@languages" line with the language keys, then one block per
// text key:
//     [stage]
//     US = Stage
//     KR = 스테이지
// "\n" in a text is a line break. A text missing in the current language falls back to the
// first language listed, then to the key itself, so a gap shows up but never breaks a screen.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class Label;
class Resources;

class Localization {
 public:
  static constexpr const char* kAsset = "strings/ui.txt";

  // Parses the asset text; false with a message (the previous table is kept).
  static bool LoadText(const std::string& text, std::string* error = nullptr);
  // Reads the asset from the resources (once; Reload reads it again).
  static bool Load(const Resources& resources);
  static void Reload();
  static bool loaded();

  static const std::string& language();
  // Switches the language and refreshes every localised label; false (and no change) when
  // the table has no such language.
  static bool SetLanguage(const std::string& key);
  static bool HasLanguage(const std::string& key);
  static const std::vector<std::string>& languages();
  static bool Exists(const std::string& key);
  static std::string Get(const std::string& key);
  static std::string Get(const std::string& key, const std::string& language);
  // Re-applies the key of every enabled localised label.
  static void RefreshAll();
};

// A label whose text follows its key and the current language.
class Localize : public Component {
 public:
  std::string key;

  void Deserialize(FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Applies the key now.
  void ReflashLocalize();
  Label* label() const;

  // The game can replace how a key is applied (for its right-to-left font rules); the
  // default puts the localised text on the label.
  static std::function<void(Localize&)>& apply_override();
  void ApplyDefault();
};

}  // namespace zv
