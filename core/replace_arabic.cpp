/*
 * Chooses font size, text and direction for localised labels from the current language.
 * ApplyLocalizedKey does all three, while ChangeFont_Size adjusts only the size of the label on
 * its own node.
 */
#include "core/replace_arabic.h"

#include <algorithm>

#include "core/account.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"

void ReplaceArabic::Deserialize(zv::FieldReader& f) {
  // Values are taken as they come; the limit of 0 to 256 is applied where they are used, so 300
  // ends up as 256.
  f.Read("Non_Arabic_Size", Non_Arabic_Size);
  f.Read("Arabic_Size", Arabic_Size);
}

std::string ReplaceArabic::CurrentLanguage() {
  if (Account* account = Account::InstanceOrNull();
      account != nullptr && !account->m_LastLanguage.empty())
    return account->m_LastLanguage;
  return zv::Localization::language();
}

void ReplaceArabic::ChangeFont_Size() {
  auto* label = node()->GetComponent<zv::Label>();
  if (label == nullptr) return;
  label->font_size = std::clamp(CurrentLanguage() == "AR" ? Arabic_Size : Non_Arabic_Size, 0, 256);
}

void ReplaceArabic::SetRightToLeftText(zv::Label& label, const std::string& text) {
  label.text = ShapeForDisplay(text);
  label.direction = zv::TextDirection::RightToLeft;
}

void ReplaceArabic::ApplyLocalizedKey(zv::Localize& localize) {
  zv::Label* label = localize.label();
  // A label without a key lends its text as the key. It is stored because the label's text is
  // replaced below and could not serve as the key next time.
  if (localize.key.empty() && label != nullptr) localize.key = label->text;
  if (localize.key.empty()) return;
  auto* sizes = localize.GetComponent<ReplaceArabic>();
  if (CurrentLanguage() == "AR" || localize.key == "setting_arap") {
    if (sizes != nullptr && label != nullptr)
      label->font_size = std::clamp(sizes->Arabic_Size, 0, 256);
    if (label != nullptr) SetRightToLeftText(*label, zv::Localization::Get(localize.key));
    return;
  }
  if (sizes != nullptr && label != nullptr)
    label->font_size = std::clamp(sizes->Non_Arabic_Size, 0, 256);
  if (label != nullptr) {
    label->text = zv::Localization::Get(localize.key);
    // Resets the direction a label may still have from an earlier switch to Arabic.
    label->direction = zv::TextDirection::Auto;
  }
}
