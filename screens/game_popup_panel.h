#pragma once
// The message popup (template "Panel_popup"): a body text and one or two buttons chosen by a
// value. Value 20 announces a language change: it cannot be dismissed and its OK quits.
#include "screens/popup_panel.h"

namespace zv {
class Node;
}

class GamePopupPanel : public PopupPanel {
 public:
  static constexpr const char* kTemplate = "Panel_popup";
  static constexpr int kChangeLanguage = 20;

  zv::Label* bodytesxt = nullptr;
  zv::Localize* bodytext_local = nullptr;
  zv::Node* okbtn = nullptr;
  zv::Label* okbtn_text = nullptr;
  zv::Localize* okbtn_local = nullptr;
  zv::Node* cancelbtn = nullptr;
  zv::Label* cancelbtn_text = nullptr;
  zv::Localize* cancelbtn_local = nullptr;
  int m_openvalue = 0;

  void Awake() override;
  using PopupPanel::Open;
  bool Open(int value);
  bool Close() override;
  void OnClickOk() override;
};
