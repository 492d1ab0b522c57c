#pragma once
// The one-time introduction of the brick pass ("Panel_Message_brickpass"): a message with an
// OK button. OK or the back key hides the message and sends its icon flying to the play
// scene's pause button, where the brick-pass switch is; once the flight is over the popup
// closes and answers Ok, once.
#include "platform/engine/node_link.h"
#include "play/play_screens.h"
#include "screens/popup_panel.h"

namespace zv {
class Node;
class Sprite;
}  // namespace zv

class GamePopupPassNaviPanel : public PopupPanel, public BrickPassIntroScreen {
 public:
  static constexpr const char* kTemplate = "Panel_Message_brickpass";
  static constexpr const char* kFlight = "Prefab/Effect/PassNaviEffect";
  static constexpr const char* kOkPath = "Group_Content/Button_Ok";

  bool startclick = false;  // OK was taken: later presses are ignored

  void Deserialize(zv::FieldReader& f) override;
  void Awake() override;
  // Shows the message and plays the click itself: nothing was pressed to open it.
  bool Open() override;
  void SetCallback(PanelCallback cb) override { PopupPanel::SetCallback(std::move(cb)); }
  // Starts the flight; the answer comes when it has ended.
  void OnClickOk() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { OnClickOk(); }

  // The flight's copy, kept hidden under the play scene's layer until the scene ends.
  zv::Node* flight() const { return flight_.get(); }

 private:
  zv::Routine ShowCloseAni();

  zv::NodeLink backsprite_link_, content_link_, icon_link_;
  zv::Sprite* m_backsprite = nullptr;
  zv::Node* m_contentObj = nullptr;
  zv::Node* m_iconObj = nullptr;
  zv::Ref<zv::Node> flight_;
};
