#pragma once
// The pause menu of the play scene ("Panel_GamePause"): resume, a sound switch for music and
// effects together, the brick-pass switch, help, and restart and home behind a confirm box
// that slides in. It holds one pause of time from Open until it closes or the scene is left.
#include "core/panel.h"
#include "play/play_screens.h"

namespace zv {
class Button;
class Label;
class Localize;
class Node;
class Toggle;
class TweenAlpha;
class TweenPosition;
}  // namespace zv

class GamePausePanel : public Panel, public PauseMenuScreen {
 public:
  // The confirm box takes presses only after this much real time.
  static constexpr float kConfirmDelay = 0.5f;
  enum class ClickType { None = 0, Home = 1, Restart = 2 };

  using Panel::Open;
  void Awake() override;
  // The menu never opens itself: the play scene opens it.
  void Start() override {}
  void OnDestroy() override;
  bool Open(int stagenum, int gamemode) override;
  void SetCallback(PanelCallback callback) override;
  bool Close() override;
  bool IsOpen() const override { return isOpened; }
  bool HelpClose() override;
  bool SmallPopupClose() override;
  void ReleasePause() override;
  // Answers once without closing: restart and home leave the scene with the menu up.
  void Close2();
  // The play controller answers the back key itself.
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void OnClickResume();
  void OnClickMusic();
  void OnClickBrickPass();
  void OnClickHelp();
  void OnClickRestart();
  void OnClickHome();
  void OnClickHome_Popup();
  void OnClickHomeC_Popup();

  bool ishelppanel_on = false;
  bool m_smallpopup_on = false;
  ClickType clicktype = ClickType::None;
  int m_stagenum = 0;
  int _gamemode = 0;

 private:
  void FindSoundSwitch();
  void ShowSwitch(const char* path, bool on);
  void AskConfirm(ClickType type, const char* key);
  zv::Routine StartEnabled();
  zv::Routine StartEnabled2();
  zv::Routine HideConfirmAfterFade();

  zv::Node* m_pausegroup = nullptr;
  zv::TweenPosition* m_MainPopupObj_TP = nullptr;
  zv::Toggle* sfxToggle = nullptr;
  zv::Node* m_PopupObj = nullptr;
  zv::TweenAlpha* m_PopupObj_TA = nullptr;
  zv::Node* m_pauseexitgroup = nullptr;
  zv::TweenPosition* m_PopupObj_TP = nullptr;
  zv::Localize* body_local = nullptr;
  zv::Button* m_ok_col = nullptr;
  zv::Button* m_cancle_col = nullptr;
  Panel* gameHelpPanel = nullptr;

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  bool holds_pause_ = false;
};
