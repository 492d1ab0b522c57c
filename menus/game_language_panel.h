#pragma once
// The language chooser ("Panel_Language"), a child of the settings: 19 buttons, the current
// language marked. A pick applies at once and is stored in Account.m_LastLanguage; leaving
// with a language other than the one it opened with saves and asks for a restart (the
// message popup 20, whose OK quits), so the next start is in the new language. The back key
// undoes the pick and closes without asking.
#include <array>
#include <string>

#include "core/panel.h"
#include "platform/engine/math.h"
#include "play/play_screens.h"
#include "screens/child_popup.h"
#include "screens/game_popup_panel.h"

namespace zv {
class Widget;
}

class GameLanguagePanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_Language";
  static constexpr int kButtons = 19;
  static constexpr const char* kClose = "Group_Content/Sprite_Background/Button_Close";

  // Button n (1 to 19, template order): its field name and the key it stores.
  struct Choice {
    const char* name;
    const char* key;
  };
  static constexpr std::array<Choice, kButtons> kChoices = {{
      {"KR", "KR"}, {"US", "US"}, {"CN", "CN"}, {"TW", "TW"}, {"JP", "JP"},
      {"DE", "DE"}, {"ES", "ES"}, {"FR", "FR"}, {"RU", "RU"}, {"ID", "ID"},
      {"AR", "AR"}, {"MY", "MY"}, {"TH", "TH"}, {"PT", "PT"}, {"BR", "BR"},
      {"TR", "TR"}, {"IT", "IT"}, {"IN", "HI"}, {"VT", "VI"},
  }};
  // "Group_Content/Sprite_Background/menu/<n>/Btnimg" and ".../Label".
  static std::string ButtonPath(int n, const char* part);

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  zv::Color _colos_select_bg{230 / 255.0f, 100 / 255.0f, 111 / 255.0f, 1.0f};
  zv::Color _colos_nselect_bg{227 / 255.0f, 227 / 255.0f, 227 / 255.0f, 1.0f};
  zv::Color _colos_select_label{1.0f, 1.0f, 1.0f, 1.0f};
  zv::Color _colos_nselect_label{170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f};
  // Backgrounds and labels of buttons 1 to 19, in template order.
  std::array<zv::Widget*, kButtons> bgs{};
  std::array<zv::Widget*, kButtons> labels{};
  std::string StartLanguage;
  std::string LastLanguage;
  ChildPopup<GamePopupPanel> m_PopupPanel{GamePopupPanel::kTemplate};

  // The four colours below are settings of the template.
  void Deserialize(zv::FieldReader& f) override;
  void Awake() override;
  void Start() override {}
  bool Open() override;
  bool Close() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { onBackButtonCallBack(); }

  void OnClick_Change_KR() { Change(0); }
  void OnClick_Change_US() { Change(1); }
  void OnClick_Change_CN() { Change(2); }
  void OnClick_Change_TW() { Change(3); }
  void OnClick_Change_JP() { Change(4); }
  void OnClick_Change_DE() { Change(5); }
  void OnClick_Change_ES() { Change(6); }
  void OnClick_Change_FR() { Change(7); }
  void OnClick_Change_RU() { Change(8); }
  void OnClick_Change_ID() { Change(9); }
  void OnClick_Change_AR() { Change(10); }
  void OnClick_Change_MY() { Change(11); }
  void OnClick_Change_TH() { Change(12); }
  void OnClick_Change_PT() { Change(13); }
  void OnClick_Change_BR() { Change(14); }
  void OnClick_Change_TR() { Change(15); }
  void OnClick_Change_IT() { Change(16); }
  void OnClick_Change_IN() { Change(17); }
  void OnClick_Change_VT() { Change(18); }
  void OnClick_Close();
  void onBackButtonCallBack();
  void SetCallback(PanelCallback callback_);
  void ChangeCurrentLan();

 private:
  // Button `index` (from 0) picked.
  void Change(int index);
  void AskRestart();
};
