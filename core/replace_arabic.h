#pragma once
// Font sizes of a localised label for Arabic and for every other language (the scene sets
// them), and the rule by which localised labels apply their key: for the language "AR" (or
// the key "setting_arap", the name of Arabic itself) the text is laid out right to left and
// the Arabic size is used.
#include <string>

#include "platform/engine/component.h"

namespace zv {
class Label;
class Localize;
}  // namespace zv

class ReplaceArabic : public zv::Component {
 public:
  int Non_Arabic_Size = 24;
  int Arabic_Size = 24;

  void Deserialize(zv::FieldReader& f) override;
  void ChangeFont_Size();

  // The language the player chose (the record's, else the localisation's).
  static std::string CurrentLanguage();
  // How every localised label applies its key (installed into the UI toolkit).
  static void ApplyLocalizedKey(zv::Localize& localize);
  // Puts a text shaped for right-to-left display on a label. The text itself stays in reading
  // order: the label joins the letters (HarfBuzz) and orders the runs (FriBidi) as it draws.
  static void SetRightToLeftText(zv::Label& label, const std::string& text);
  static std::string ShapeForDisplay(const std::string& text) { return text; }
};
