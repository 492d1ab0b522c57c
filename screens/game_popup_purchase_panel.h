#pragma once
// The notice popup (template "Panel_popup_Purchase"): a title key, a free text (the rewards
// customer service granted, one per line) and one button.
#include <string>

#include "screens/popup_panel.h"

class GamePopupPurchasePanel : public PopupPanel {
 public:
  static constexpr const char* kTemplate = "Panel_popup_Purchase";

  zv::Label* bodytesxt = nullptr;
  zv::Localize* bodytext_local = nullptr;
  zv::Label* bodytext_text = nullptr;
  zv::Node* okbtn = nullptr;
  zv::Label* okbtn_text = nullptr;

  void Awake() override;
  using PopupPanel::Open;
  bool Open(int _value, const std::string& _bodytext);
};
