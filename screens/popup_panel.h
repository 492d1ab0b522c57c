#pragma once
// Shared base of the small modal popups: they close at once (no closing tweens), answer their
// callback exactly once with `result`, and take the OK or cancel click only while open.
#include "core/panel.h"
#include "core/sound_manager.h"
#include "play/play_screens.h"

namespace zv {
class Label;
class Localize;
}  // namespace zv

// The nodes the three popups share, below the popup's root.
namespace popup_nodes {
inline constexpr const char* kBody = "Group_Content/Sprite_Background/Sprite_Background/Label";
inline constexpr const char* kSecondLine =
    "Group_Content/Sprite_Background/Sprite_Background/Label1";
inline constexpr const char* kOk = "Group_Content/Sprite_Background/Button_ok";
inline constexpr const char* kOkLabel = "Group_Content/Sprite_Background/Button_ok/Label";
inline constexpr const char* kCancel = "Group_Content/Sprite_Background/Button_cancel";
inline constexpr const char* kCancelLabel = "Group_Content/Sprite_Background/Button_cancel/Label";
}  // namespace popup_nodes

class PopupPanel : public Panel {
 public:
  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;

  // Stores the callback and presets the answer the back key gives.
  void SetCallback(PanelCallback callback_);
  bool Close() override;
  virtual void OnClickOk();
  virtual void OnClickExit();

 protected:
  // Binds the two buttons (either path may be empty).
  void BindButtons(const char* ok_path, const char* exit_path);
  zv::Label* FindLabel(const char* path) const;
  zv::Localize* FindLocalize(const char* path) const;
  static void Refresh(zv::Localize* local);
  static void SetKey(zv::Localize* local, const char* key);

 private:
  void Answer(MessageBox::ResultType answer, SoundManager::EffectType sound);
};
