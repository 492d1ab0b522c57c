#pragma once
// The quit question of the lobby ("Panel_GameExit"): resume answers No, quit ends the app at
// once without answering. The back key goes to its opener (`on_back_key`), which toggles it.
#include "core/panel.h"
#include "play/play_screens.h"

class GameExitPanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_GameExit";
  static constexpr const char* kResumePath = "Group_Content/Sprite_Background/Button_resume";
  static constexpr const char* kExitPath = "Group_Content/Sprite_Background/Button_exit";

  void Awake() override;
  bool Open() override;
  // Answers `result` once when one is set.
  bool Close() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override {
    if (on_back_key) on_back_key();
  }

  void OnClickResume();
  void OnClickExit();
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }

  PanelCallback callback;
  std::function<void()> on_back_key;
  MessageBox::ResultType result = MessageBox::ResultType::None;
};
