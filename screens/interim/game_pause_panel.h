#pragma once
// Interim pause menu, a panel of the play scene ("Panel_GamePause"), until the real one
// arrives: Resume answers Yes, Restart StageReStart, Home StageHome, and a brick-pass switch.
#include "core/panel.h"
#include "play/play_screens.h"

class GamePausePanel : public Panel, public PauseMenuScreen {
 public:
  using Panel::Open;
  void Awake() override;
  bool Open(int stagenum, int gamemode) override;
  void SetCallback(PanelCallback callback) override;
  bool Close() override;
  bool IsOpen() const override { return isOpened; }
  // This menu has no help dialog and no confirmation box to close first.
  bool HelpClose() override { return false; }
  bool SmallPopupClose() override { return false; }
  void OnClickBrickPass();
  // The play controller answers the back key itself.
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::Yes;
  bool holds_pause_ = false;
  int stagenum_ = 0;
  int gamemode_ = 0;
};
