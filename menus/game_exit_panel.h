#pragma once
// The quit question of the lobby ("Panel_GameExit"): resume answers No, quit ends the app at
// once without answering. The lobby toggles it with the back key itself, so the shared
// back-key handling leaves it alone.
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
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void OnClickResume();
  void OnClickExit();
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::None;
};
