/*
 * Gives the button and the back key one shared path, so the stored callback gets Ok whichever is
 * used.
 */
#pragma once
// Interim one-time introduction of the brick pass (template "Panel_Message_brickpass").
#include "core/panel.h"
#include "play/play_screens.h"

class GamePopupPassNaviPanel : public Panel, public BrickPassIntroScreen {
 public:
  void Awake() override;
  void SetCallback(PanelCallback callback) override;
  void OnClickOk();
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { OnClickOk(); }

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::Yes;
  // Set by the first press and not cleared again, so one instance answers once.
  bool answered_ = false;
};
